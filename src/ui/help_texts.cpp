/*
 * Holds each help box's title and body as static C strings, so the pointers stay valid for the
 * whole run. keyListRulesHelp is tagged rich text, while the others break lines with \n and read
 * as plain text.
 */
#include "ui/help_texts.h"

// Adjacent literals join into one string. Each line ends in <BR> for the rich-text box; the
// trailing \n only keeps the text readable, since rich text treats it as a space.
const HelpText keyListRulesHelp = {
    "Black/white list rules",
    "<b>Rules:</b><BR>\n"
    "1. Separate keys by comma or new line. <BR>\n"
    "2. Use 'alt', 'control', 'shift' or 'whatever' for modificators. <BR>\n"
    "3. Use numeric key code for unnamed keys. <BR>\n"
    "4. If text is red then some key is wrong and will be ignored. <BR>\n"
    "<BR>\n"
    "<b>Samples:</b><BR>\n"
    "alt A, shift TAB <BR>\n"
    "control shift F10 <BR>\n"
    "whatever E  (any mod including no mod) <BR>\n"
    "32          (space) <BR>\n"
    "0x20        (space again) <BR>\n"
    "<BR>\n"
    "<b>Named keys:</b> <BR>\n"
    "ENTER, ESCAPE, TAB, SPACE, BACKSPACE; COMMA, PERIOD, SLASH, TILDA; UP, DOWN, LEFT, RIGHT; <BR>\n"
    "LALT, RALT, LCONTROL, RCONTROL, LSHIFT, RSHIFT; <BR>\n"
    "INSERT, DELETE, HOME, END, PAGEUP, PAGEDOWN. <BR>\n"
    "NUMLOCK, SCROLL, PAUSE, CAPSLOCK. <BR>\n"
    "NUMPAD0..NUMPAD9<BR>\n"
    "<BR>\n"
    "Need another key? Just enter its number. Find numbers at\n"
    // Microsoft's table of virtual-key codes, for keys that have no name of ours.
    "<A HREF=\"https://learn.microsoft.com/en-us/windows/win32/inputdev/virtual-key-codes\">"
    "Microsoft Documentation</A>. <BR>\n"
    "<BR>\n"
    "<b>Named mouse events:</b><BR>\n"
    "MOUSEWHEEL, MOUSE3, MOUSE4, MOUSE5.<BR>\n"
    "<BR>\n"
    "<b>Related:</b><BR>\n"
    "1. Use 'whatever' to always match the key. <BR>\n"
    "2. If you exclude alt/control/shift then all combinations with excluded modifier will NOT work. <BR>\n"
    "3. If you use white list and combinations like Ctrl-1, you must also add \"whatever LCONTROL\". <BR>\n",
};

// Plain text: the blank line comes from "\n\n", which rich-text display would collapse.
const HelpText tripleAssistHelp = {
    "Usage info",
    "This feature eliminates assist lag. Enable it if your minion often runs to old target.\n\n"
    "Note: As any repetition, this can be considered as automation. Use at your own risk! "
    "Do not put any spells in assist macro.",
};

// Two paragraphs split by "\n\n", like the other plain-text bodies.
const HelpText clickWithModHelp = {
    "Usage info",
    "This feature broadcasts left or right click if alt/control/shift is down. "
    "Use it to order a minion to click at world object.\n\n"
    "Note: Click with Alt doesn't work for gathering so use Control or Shift for it.",
};

// Each "- " item starts on its own line through "\n"; the last one ends with a newline too.
const HelpText windowedClicksHelp = {
    "Usage info",
    "This feature is experimental. Use at your own risk. If you decided to use, remember this:\n\n"
    "- The mouse cursor will be moved to secondary windows and then moved back - this takes some time.\n"
    "- Secondary windows should not be covered by any other window.\n"
    "- Such cursor movements can be considered as automation.\n",
};

// Another plain-text body; its delay figures are text only, and nothing here sets a delay.
const HelpText imitateAltTabHelp = {
    "Usage info",
    "This feature adds random delay (0,5..1 second) between broadcasts to minions.\n\n"
    "For other players it should look like you are switching windows via Alt-Tab and pressing hotkeys "
    "manually.\n\n"
    "However, if you are spotted, do not rely on this feature. It's better to stop multiboxing at all when "
    "spotted.\n",
};
