// The texts of the five "?" buttons' message boxes.
#pragma once

struct HelpText {
    const char* title;
    const char* text;
};

extern const HelpText keyListRulesHelp;  // rich text
extern const HelpText tripleAssistHelp;
extern const HelpText clickWithModHelp;
extern const HelpText windowedClicksHelp;
extern const HelpText imitateAltTabHelp;
