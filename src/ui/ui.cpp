#include "ui/ui.h"

#include "broadcast/hook_watchdog.h"
#include "broadcast/running_broadcast.h"
#include "delivery/failed_posts.h"
#include "delivery/game_windows.h"
#include "delivery/out_of_reach.h"
#include "keymaps/team_key_maps.h"
#include "layout_window/layout_controller.h"
#include "team/team_run.h"
#include "team/team_store.h"
#include "ui/feature_windows.h"
#include "ui/form.h"
#include "ui/form_scroll.h"
#include "ui/guide_pages.h"
#include "ui/help_texts.h"
#include "ui/key_list_margins.h"
#include "ui/pause_overlay.h"
#include "ui/program_tray.h"
#include "ui/settings_autosave.h"
#include "ui/settings_store.h"
#include "ui/status_notices.h"
#include "ui/status_text.h"
#include "ui/window_icon.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QTimerEvent>

// The Windows program links Qt statically: its platform integration and ICO
// support must be registered by hand.
#if defined(Q_OS_WIN) && defined(HERDCALLER_STATIC_QT_PLUGINS)
#include <QtPlugin>
Q_IMPORT_PLUGIN(QWindowsIntegrationPlugin)
Q_IMPORT_PLUGIN(QICOPlugin)
#endif

namespace {
constexpr int tickIntervalMs = 200;
}

MainWindow::MainWindow()
    : QMainWindow(nullptr, Qt::WindowFlags()),
      ui(std::make_unique<Ui::UI>()),
      settings(QStringLiteral("HerdCaller"), QString()) {
    ui->setupUi(this);
    keepTextClearOf(*ui->excludedKeys, *ui->helpButton);
    keepTextClearOf(*ui->includedKeys, *ui->helpButton);
    // Too tall for some screens (a 768-pixel one, or 1080 at 150 %): there the
    // form scrolls.
    putFormInScrollArea(*this);
    setWindowTitle(QStringLiteral("Version %1").arg(QLatin1String(programVersion)));
    const QIcon icon = programWindowIcon();
    if (!icon.isNull()) setWindowIcon(icon);
    connectForm();
    loadSettings();
    // Without a team stored this is no team, and the games of old.
    startTeams(loadTeams(settings));
    // Still the player's game window in front: ours is not shown yet.
    noteGameWindowInFront();
    publishCurrentTeamKeyMaps();
    // After loading, which changes every widget: only the player's changes count.
    saveShortlyAfterEachChange(*this, *ui, [this] {
        saveSettings();
        settings.sync();
    });
    startTimer(tickIntervalMs, Qt::CoarseTimer);
    // Layouts are off, and no key is a swap key, until the player turns them
    // on in their window. The controller is a child of the window: it goes
    // (and puts frames back) when the window does. The link to other PCs is
    // started by main from what was paired.
    const QList<QAction*> featureWindows = addFeatureWindowActions(*this, *new LayoutController(this));
    new ProgramTray(*this, featureWindows, QSystemTrayIcon::isSystemTrayAvailable());
    // The guide links open the copies shipped inside the program.
    ui->statusBar->setOpenExternalLinks(false);
    connect(ui->statusBar, &QLabel::linkActivated, this, [](const QString& link) { openGuidePage(link); });
}

MainWindow::~MainWindow() = default;

void MainWindow::connectForm() {
    connect(ui->excludedKeys, SIGNAL(textChanged()), this, SLOT(textChanged()));
    connect(ui->includedKeys, SIGNAL(textChanged()), this, SLOT(textChanged()));
    connect(ui->blackRadioButton, SIGNAL(toggled(bool)), this, SLOT(modeToggled()));
    connect(ui->whiteRadioButton, SIGNAL(toggled(bool)), this, SLOT(modeToggled()));
    connect(ui->pauseKeyLineEdit, SIGNAL(textChanged(const QString&)), this, SLOT(pauseTextChanged()));
    connect(ui->forwardKeyLineEdit, SIGNAL(textChanged(const QString&)), this, SLOT(forwardTextChanged()));
    // pressed(), not clicked(): the box opens as the mouse button goes down.
    connect(ui->helpButton, SIGNAL(pressed()), this, SLOT(helpButtonPressed()));
    connect(ui->helpTripleAssistButton, SIGNAL(pressed()), this, SLOT(helpTripleAssistButtonPressed()));
    connect(ui->helpClickWithModButton, SIGNAL(pressed()), this, SLOT(helpClickWithModButtonPressed()));
    connect(ui->helpWindowedClicksButton, SIGNAL(pressed()), this, SLOT(helpWindowedClicksPressed()));
    connect(ui->helpImitateAltTabButton, SIGNAL(pressed()), this, SLOT(helpImitateAltTabPressed()));

#ifndef QT_NO_SESSIONMANAGER
    // Saving only on close would lose every change when the user logs off or
    // shuts down with the window still open: the session manager's request to
    // commit data is the last chance then.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        saveSettings();
        settings.sync();
    });
#endif
}

void MainWindow::loadSettings() {
    // The connections exist already, so the slots fire as the widgets change;
    // running them once more afterwards makes sure each has seen its final value.
    loadFormFromSettings(settings, *ui);
    pauseTextChanged();
    forwardTextChanged();
    putLastValidKeysInForce();
    showActiveKeyList();
    textChanged();
}

void MainWindow::saveSettings() {
    saveFormToSettings(settings, *ui);
    saveLastValidKeys();
}

void MainWindow::timerEvent(QTimerEvent*) {
    publishSettings();
    tickTeam();
    watchHooks();
    const GameWindowList gameWindows = enumerateGameWindows();
    const RunningBroadcast* broadcast = runningBroadcast();
    const StatusNotices notices{countOutOfReach(gameWindows), failedPostCount(),
                                broadcast ? broadcast->hookWatch.reinstallCount : 0};
    ui->statusBar->setText(statusLabelText(gameWindows.size()) + statusNoticeLines(notices));
    updatePauseOverlay(pauseOverlay, ui->showPauseCheckBox->isChecked(), isBroadcastPaused());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    saveSettings();
    settings.sync();
    removePauseOverlay(pauseOverlay);
    restoreTitles();
    event->accept();
}

void MainWindow::showHelp(const HelpText& help) {
    // Modal, with a nested event loop: the timer and the hooks go on meanwhile.
    QMessageBox::information(this, QString::fromUtf8(help.title), QString::fromUtf8(help.text));
}

void MainWindow::helpButtonPressed() { showHelp(keyListRulesHelp); }
void MainWindow::helpTripleAssistButtonPressed() { showHelp(tripleAssistHelp); }
void MainWindow::helpClickWithModButtonPressed() { showHelp(clickWithModHelp); }
void MainWindow::helpWindowedClicksPressed() { showHelp(windowedClicksHelp); }
void MainWindow::helpImitateAltTabPressed() { showHelp(imitateAltTabHelp); }
