/*
 * Builds the dialog once in the constructor, then keeps it in step with the paired link. Every 500
 * ms while visible, refresh reads the running endpoint and showLinkStatus fills the state column,
 * the refused table, the link line and the counters. pairedPcs matches pcTable row for row. Each
 * edit (add, remove, binding toggle) changes pairedPcs, stores it through storePairedPcsAndRestart
 * and redraws. shownRefusedPeers is the refused list as last drawn.
 */
#include "pcs_window/several_pcs_window.h"

#include "link/link_settings.h"
#include "link/paired_link.h"
#include "pcs_window/own_addresses.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Half a second between status reads; the coarse timer lets Qt fire a little early or late, which
// a status meant for the eye tolerates.
constexpr int refreshIntervalMs = 500;
// Enough of a refused key for the player to match it with the key the other
// PC shows.
constexpr int refusedKeyShown = 8;

// Column positions in pcTable; columnCount comes last, so it is the number of columns the table is
// made with. The refused enum does the same for refusedTable.
enum Column { addressColumn, portColumn, keyColumn, stateColumn, boundColumn, columnCount };
enum RefusedColumn { refusedAddressColumn, refusedKeyColumn, refusedAttemptsColumn, refusedColumnCount };

// No auto-default: a QDialog presses its auto-default button on Enter, so without this, Enter in a
// field such as the port could click one of these buttons.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* field(const char* name, QWidget* parent) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

QLabel* label(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

// The player's port text as a port, or 0.
std::uint16_t portOf(const QString& text) {
    bool ok = false;
    // Trimmed first, so ' 8080 ' gives 8080. '70000' parses but fails the range check and gives 0,
    // and 'abc' or an empty field leave ok false and give 0. A typed 0 is also 0, so each caller
    // treats 0 as no port.
    const uint port = text.trimmed().toUInt(&ok);
    return ok && port <= 65535 ? static_cast<std::uint16_t>(port) : 0;
}

bool samePc(const PairedPc& a, const PairedPc& b) {
    // All three must match: the same address and key on another port is another PC. boundToAddress
    // is left out, so toggling it never makes an entry a different PC.
    return a.address == b.address && a.port == b.port && a.publicKey == b.publicKey;
}

bool sameRefusedPeers(const std::vector<RefusedPeer>& a, const std::vector<RefusedPeer>& b) {
    // The four-iterator std::equal also compares lengths, so lists of different sizes are never
    // the same; order counts, as it does for the rows they fill.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RefusedPeer& x, const RefusedPeer& y) {
        return x.publicKey == y.publicKey && x.address == y.address && x.attempts == y.attempts;
    });
}

}  // namespace

SeveralPcsWindow::SeveralPcsWindow(QWidget* parent)
    : QDialog(parent), settings(QStringLiteral("HerdCaller"), QString()) {
    setObjectName(QStringLiteral("severalPcsWindow"));
    setWindowTitle(tr("Several PCs"));
    auto* layout = new QVBoxLayout(this);

    auto* own = new QGroupBox(tr("This PC"), this);
    auto* ownLayout = new QVBoxLayout(own);
    auto* keyRow = new QHBoxLayout;
    publicKeyField = field("publicKeyField", own);
    publicKeyField->setReadOnly(true);
    publicKeyField->setMinimumWidth(publicKeyField->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('W'))));
    keyRow->addWidget(new QLabel(tr("Public key:"), own));
    keyRow->addWidget(publicKeyField, 1);
    QPushButton* copyButton = button(tr("Copy"), "copyKeyButton", own);
    keyRow->addWidget(copyButton);
    ownLayout->addLayout(keyRow);
    ownAddressesLabel = label("ownAddressesLabel", own);
    ownAddressesLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ownLayout->addWidget(ownAddressesLabel);
    auto* listenRow = new QHBoxLayout;
    listenPortField = field("listenPortField", own);
    listenAddressBox = new QComboBox(own);
    listenAddressBox->setObjectName(QStringLiteral("listenAddressBox"));
    listenRow->addWidget(new QLabel(tr("Listens on port:"), own));
    listenRow->addWidget(listenPortField);
    listenRow->addWidget(new QLabel(tr("on:"), own));
    listenRow->addWidget(listenAddressBox, 1);
    QPushButton* applyButton = button(tr("Apply"), "applyListenButton", own);
    listenRow->addWidget(applyButton);
    ownLayout->addLayout(listenRow);
    layout->addWidget(own);

    // Alt+P reaches the list and Alt+R removes from it, without a mouse.
    auto* paired = new QGroupBox(tr("&Paired PCs"), this);
    auto* pairedLayout = new QVBoxLayout(paired);
    // Made with no rows; showPairedPcs sets one row per entry, and the methods below rely on row n
    // being pairedPcs[n].
    pcTable = new QTableWidget(0, columnCount, paired);
    pcTable->setObjectName(QStringLiteral("pcTable"));
    pcTable->setHorizontalHeaderLabels(
        {tr("Address"), tr("Port"), tr("Public key"), tr("Link"), tr("Bound to its address")});
    pcTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // No cell can be typed into; the bound check box still toggles, since checking an
    // ItemIsUserCheckable item does not go through the edit triggers.
    pcTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pcTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    pcTable->setSelectionMode(QAbstractItemView::SingleSelection);
    pairedLayout->addWidget(pcTable);
    QLabel* boundExplained = label("boundExplainedLabel", paired);
    boundExplained->setText(tr("A PC bound to its address is let in only from that address, not from wherever its "
                               "key turns up; it is on for a PC added by its IP address."));
    pairedLayout->addWidget(boundExplained);
    QPushButton* removeButton = button(tr("&Remove"), "removePcButton", paired);
    pairedLayout->addWidget(removeButton, 0, Qt::AlignRight);

    auto* addForm = new QFormLayout;
    addressField = field("addressField", paired);
    portField = field("portField", paired);
    // Preset, and kept after an Add, so pairing usually needs only an address and a key.
    portField->setText(QString::number(defaultLinkPort));
    keyField = field("keyField", paired);
    addForm->addRow(tr("Address:"), addressField);
    addForm->addRow(tr("Port:"), portField);
    addForm->addRow(tr("Its public key:"), keyField);
    pairedLayout->addLayout(addForm);
    QPushButton* addButton = button(tr("Add"), "addPcButton", paired);
    pairedLayout->addWidget(addButton, 0, Qt::AlignRight);
    messageLabel = label("messageLabel", paired);
    pairedLayout->addWidget(messageLabel);
    layout->addWidget(paired);

    refusedGroup = new QGroupBox(tr("Refused: their key is not paired here"), this);
    refusedGroup->setObjectName(QStringLiteral("refusedGroup"));
    auto* refusedLayout = new QVBoxLayout(refusedGroup);
    refusedTable = new QTableWidget(0, refusedColumnCount, refusedGroup);
    refusedTable->setObjectName(QStringLiteral("refusedTable"));
    refusedTable->setHorizontalHeaderLabels({tr("Address"), tr("Its key begins"), tr("Attempts")});
    refusedTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    refusedTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    refusedTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    refusedTable->setSelectionMode(QAbstractItemView::SingleSelection);
    refusedLayout->addWidget(refusedTable);
    QPushButton* pairRefusedButton = button(tr("Pair it..."), "pairRefusedButton", refusedGroup);
    refusedLayout->addWidget(pairRefusedButton, 0, Qt::AlignRight);
    refusedGroup->setVisible(false);
    layout->addWidget(refusedGroup);

    linkLabel = label("linkLabel", this);
    layout->addWidget(linkLabel);
    countersLabel = new QLabel(this);
    countersLabel->setObjectName(QStringLiteral("countersLabel"));
    layout->addWidget(countersLabel);

    connect(copyButton, &QPushButton::clicked, this, &SeveralPcsWindow::copyPublicKey);
    connect(applyButton, &QPushButton::clicked, this, &SeveralPcsWindow::applyListening);
    connect(addButton, &QPushButton::clicked, this, &SeveralPcsWindow::addPc);
    connect(removeButton, &QPushButton::clicked, this, &SeveralPcsWindow::removeSelectedPc);
    connect(pairRefusedButton, &QPushButton::clicked, this, &SeveralPcsWindow::pairSelectedRefusedPc);
    // itemChanged fires for every change to any item, including the state texts showLinkStatus
    // writes on each refresh. bindingChanged ignores all but the bound column, and showPairedPcs
    // blocks the signal while refilling.
    connect(pcTable, &QTableWidget::itemChanged, this, &SeveralPcsWindow::bindingChanged);

    // The pair is made the first time the player looks for it, here.
    if (const auto keys = loadOrMakeLinkKeys(settings))
        publicKeyField->setText(QString::fromStdString(keys->publicKeyText));
    else
        publicKeyField->setText(tr("(no key pair: CURVE is not available)"));
    // sync writes out what loadOrMakeLinkKeys may just have stored, and reads back anything
    // changed elsewhere, before the paired list is loaded.
    settings.sync();
    pairedPcs = loadPairedPcs(settings);
    // The stored count against what loaded: a size of 3 with one unusable entry loads 2, and the
    // message names 1 left out. An equal count leaves the label empty.
    const int stored = settings.value(QStringLiteral("link/pairedPcs/size"), 0).toInt();
    if (stored > static_cast<int>(pairedPcs.size()))
        messageLabel->setText(tr("Stored PCs left out: %1, whose address, port or key is not valid. "
                                 "The others link as usual.")
                                  .arg(stored - static_cast<int>(pairedPcs.size())));
    const QStringList addresses = ownAddresses(false);
    ownAddressesLabel->setText(
        addresses.isEmpty()
            ? tr("This PC's addresses: none found (no network is up).")
            : tr("This PC's addresses, to give the other PC: %1").arg(addresses.join(QStringLiteral(", "))));
    // Order matters: showPairedPcs must give the table its rows before refresh, since
    // showLinkStatus walks the table's rows and reads pairedPcs at each.
    showListening();
    showPairedPcs();
    refresh();
    // The timer lasts as long as the dialog; each tick lands in timerEvent.
    startTimer(refreshIntervalMs, Qt::CoarseTimer);
}

void SeveralPcsWindow::showListening() {
    listenPortField->setText(QString::number(loadListenPort(settings)));
    const QString current = QString::fromStdString(loadListenAddress(settings));
    listenAddressBox->clear();
    // Each item's data is the stored form: '*' for every interface, otherwise the address text
    // itself, so findData can match what loadListenAddress returned.
    listenAddressBox->addItem(tr("every interface"), QStringLiteral("*"));
    for (const QString& address : ownAddresses(true)) listenAddressBox->addItem(address, address);
    // An address this PC no longer has is still what the link tries.
    if (listenAddressBox->findData(current) < 0)
        listenAddressBox->addItem(tr("%1 (not on this PC now)").arg(current), current);
    // After the step above, findData always finds current, so some item is always selected.
    listenAddressBox->setCurrentIndex(listenAddressBox->findData(current));
}

void SeveralPcsWindow::showPairedPcs() {
    // Filling the table is not the player toggling a binding.
    const QSignalBlocker quiet(pcTable);
    // setItem deletes any item already in a cell, so refilling leaves nothing stale; rows past the
    // new size go with setRowCount.
    pcTable->setRowCount(static_cast<int>(pairedPcs.size()));
    for (int row = 0; row < static_cast<int>(pairedPcs.size()); ++row) {
        const PairedPc& pc = pairedPcs[static_cast<std::size_t>(row)];
        pcTable->setItem(row, addressColumn, new QTableWidgetItem(QString::fromStdString(pc.address)));
        pcTable->setItem(row, portColumn, new QTableWidgetItem(QString::number(pc.port)));
        pcTable->setItem(row, keyColumn, new QTableWidgetItem(QString::fromStdString(publicKeyText(pc.publicKey))));
        pcTable->setItem(row, stateColumn, new QTableWidgetItem);
        auto* bound = new QTableWidgetItem;
        if (isIpAddress(pc.address)) {
            bound->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        } else {
            // Without ItemIsEnabled the box is greyed and cannot be toggled, yet still shows the
            // stored state.
            bound->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            bound->setToolTip(tr("Only a PC paired by its IP address can be bound to it."));
        }
        bound->setCheckState(pc.boundToAddress ? Qt::Checked : Qt::Unchecked);
        pcTable->setItem(row, boundColumn, bound);
    }
}

void SeveralPcsWindow::refresh() {
    LinkEndpoint* link = pairedLink();
    // pairedLink gives null while no link runs; an empty status and no linked PCs then make every
    // row read 'not linked', and the link line says why.
    if (link)
        showLinkStatus(linkStatus(*link), linkedPcs(*link), true);
    else
        showLinkStatus(LinkStatus{}, {}, false);
}

void SeveralPcsWindow::showLinkStatus(const LinkStatus& status, const std::vector<PairedPc>& linked, bool running) {
    for (int row = 0; row < pcTable->rowCount(); ++row) {
        const PairedPc& pc = pairedPcs[static_cast<std::size_t>(row)];
        QString state = tr("not linked");
        // The row's PC is looked up in the list the link started with; its index there, i, is also
        // the index read in the status's per-PC vectors.
        for (std::size_t i = 0; i < linked.size(); ++i) {
            if (!samePc(linked[i], pc)) continue;
            // The endpoint that tells each connection's state says which;
            // otherwise only connected or not is known.
            bool connected = false;
            // Per-PC states come first when the status has one at i, then the connected flags;
            // with neither, 'not linked' stays. For example, noAnswer reads 'no answer' and any
            // other unconnected state reads 'connecting'.
            if (i < status.pairedPcStates.size()) {
                connected = status.pairedPcStates[i] == PairedPcState::connected;
                state = connected ? tr("connected")
                        : status.pairedPcStates[i] == PairedPcState::noAnswer ? tr("no answer")
                                                                               : tr("connecting");
            } else if (i < status.pairedPcConnected.size()) {
                connected = status.pairedPcConnected[i];
                state = connected ? tr("connected") : tr("not connected");
            }
            // The PC at that address came with a key that is not this entry's.
            const bool refusedThere = std::any_of(status.refusedPeers.begin(), status.refusedPeers.end(),
                                                  [&](const RefusedPeer& peer) { return peer.address == pc.address; });
            // A refused peer at the same address overrides any unconnected state, but never
            // 'connected'.
            if (!connected && refusedThere) state = tr("refused: its key is not paired here");
        }
        if (QTableWidgetItem* item = pcTable->item(row, stateColumn)) item->setText(state);
    }
    showRefusedPeers(status.refusedPeers);
    const std::string& startError = pairedLinkStartError();
    // Tried in order. When the link is not running, PCs are paired and there is no start error,
    // the case left is shown as a missing key pair.
    if (running)
        linkLabel->setText(tr("Listening on port %1 for the paired PCs.").arg(status.listenPort));
    else if (pairedPcs.empty())
        linkLabel->setText(tr("The link is off: it starts once a PC is paired."));
    else if (!startError.empty())
        linkLabel->setText(tr("The link is off: its port could not be opened (%1). Choose another port or "
                              "interface above, or end the program that holds it.")
                               .arg(QString::fromStdString(startError)));
    else
        linkLabel->setText(tr("The link is off: no key pair could be made."));
    countersLabel->setText(tr("Records sent: %1, received: %2. Dropped: %3 malformed, %4 overflow. "
                              "Refused connections: %5.")
                               .arg(status.recordsSent)
                               .arg(status.recordsReceived)
                               .arg(status.malformedDropped)
                               .arg(status.overflowDropped)
                               .arg(status.refusedConnections));
}

void SeveralPcsWindow::showRefusedPeers(const std::vector<RefusedPeer>& peers) {
    // Rebuilt only when it changed, so the player's selection stays.
    if (sameRefusedPeers(peers, shownRefusedPeers) && refusedTable->rowCount() == static_cast<int>(peers.size()))
        return;
    // Kept as drawn, so pairSelectedRefusedPc reads the peer the selected row shows, even if the
    // link's list moves on before the click.
    shownRefusedPeers = peers;
    refusedTable->setRowCount(static_cast<int>(peers.size()));
    for (int row = 0; row < static_cast<int>(peers.size()); ++row) {
        const RefusedPeer& peer = peers[static_cast<std::size_t>(row)];
        refusedTable->setItem(row, refusedAddressColumn, new QTableWidgetItem(QString::fromStdString(peer.address)));
        // A 40-character key shows as its first 8 characters followed by '...'.
        refusedTable->setItem(row, refusedKeyColumn,
                              new QTableWidgetItem(QString::fromStdString(peer.publicKey).left(refusedKeyShown) +
                                                   QStringLiteral("...")));
        refusedTable->setItem(row, refusedAttemptsColumn, new QTableWidgetItem(QString::number(peer.attempts)));
    }
    // A first row is selected when none is current, so Pair it works without a click in the table.
    if (!peers.empty() && refusedTable->currentRow() < 0) refusedTable->selectRow(0);
    refusedGroup->setVisible(!peers.empty());
}

void SeveralPcsWindow::copyPublicKey() { QApplication::clipboard()->setText(publicKeyField->text()); }

void SeveralPcsWindow::storePairedPcsAndRestart() {
    savePairedPcs(settings, pairedPcs);
    // sync writes the list out before restartPairedLink starts the link again.
    settings.sync();
    restartPairedLink();
}

void SeveralPcsWindow::addPc() {
    const QString address = addressField->text().trimmed();
    const std::uint16_t port = portOf(portField->text());
    const auto key = parsePublicKeyText(keyField->text().toStdString());
    QString problem;
    // The checks run in order and only the first failure is shown: empty address, unusable
    // address, port 0, unparsable key, then this PC's own key, compared as text with what
    // publicKeyField shows.
    if (address.isEmpty()) problem = tr("Give the other PC's address.");
    else if (!isValidPcAddress(address.toStdString()))
        problem = tr("The address is an IP address such as 192.168.1.20 or a host name such as gaming-pc: "
                     "letters, digits, hyphens and dots, no spaces.");
    else if (port == 0) problem = tr("The port is a number from 1 to 65535.");
    else if (!key) problem = tr("The public key is the 40 characters the other PC shows.");
    else if (publicKeyText(*key) == publicKeyField->text().toStdString())
        problem = tr("That is this PC's own key: give the other PC's.");
    if (!problem.isEmpty()) {
        messageLabel->setText(problem);
        return;
    }
    const std::string text = address.toStdString();
    // An entry typed as an IP address starts bound to it; a host name starts unbound, and with its
    // box greyed it stays so.
    const PairedPc pc{text, port, *key, isIpAddress(text)};
    // Checked only after validation, with samePc, so the same address and key on another port is
    // added as a second PC.
    for (const PairedPc& existing : pairedPcs) {
        if (samePc(existing, pc)) {
            messageLabel->setText(tr("That PC is paired already."));
            return;
        }
    }
    pairedPcs.push_back(pc);
    storePairedPcsAndRestart();
    addressField->clear();
    keyField->clear();
    // Why the port could not be opened stays in the link's line below.
    messageLabel->setText(pairedLink() ? tr("Paired. The link to it has started.")
                                       : tr("Paired. The link is off: its port could not be opened."));
    // Redrawn after the store, so the new row lines up with pairedPcs before refresh reads it.
    showPairedPcs();
    refresh();
}

void SeveralPcsWindow::removeSelectedPc() {
    const int row = pcTable->currentRow();
    // No selection gives -1; the upper bound keeps a row that pairedPcs lacks from being read.
    if (row < 0 || row >= static_cast<int>(pairedPcs.size())) return;
    const PairedPc& pc = pairedPcs[static_cast<std::size_t>(row)];
    const auto answer = QMessageBox::question(
        this, tr("Remove a PC"),
        tr("Remove %1 (port %2)? Its link ends, and it must be paired again to link once more.")
            .arg(QString::fromStdString(pc.address))
            .arg(pc.port),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    // Row and index agree because showPairedPcs fills rows in pairedPcs order and the table has no
    // sorting turned on.
    pairedPcs.erase(pairedPcs.begin() + row);
    storePairedPcsAndRestart();
    messageLabel->setText(tr("Removed. The link to it has ended."));
    showPairedPcs();
    refresh();
}

void SeveralPcsWindow::bindingChanged(QTableWidgetItem* item) {
    // Only the bound column of a row that has an entry counts; any other item change, such as a
    // state text, returns here.
    if (!item || item->column() != boundColumn || item->row() >= static_cast<int>(pairedPcs.size())) return;
    PairedPc& pc = pairedPcs[static_cast<std::size_t>(item->row())];
    const bool bound = item->checkState() == Qt::Checked;
    // An unchanged check state, as after a data change other than the check, neither stores nor
    // restarts.
    if (pc.boundToAddress == bound) return;
    pc.boundToAddress = bound;
    storePairedPcsAndRestart();
    messageLabel->setText(bound ? tr("%1 is let in only from its address now.").arg(QString::fromStdString(pc.address))
                                : tr("%1 is let in from any address with its key now.")
                                      .arg(QString::fromStdString(pc.address)));
    refresh();
}

void SeveralPcsWindow::applyListening() {
    const std::uint16_t port = portOf(listenPortField->text());
    if (port == 0) {
        messageLabel->setText(tr("The port is a number from 1 to 65535."));
        return;
    }
    saveListenPort(settings, port);
    saveListenAddress(settings, listenAddressBox->currentData().toString().toStdString());
    settings.sync();
    restartPairedLink();
    if (pairedPcs.empty())
        messageLabel->setText(tr("Stored. The link listens there once a PC is paired."));
    else
        messageLabel->setText(pairedLink() ? tr("The link listens there now.")
                                           : tr("Stored. The link is off: its port could not be opened."));
    refresh();
}

void SeveralPcsWindow::pairSelectedRefusedPc() {
    const int row = refusedTable->currentRow();
    // The row indexes shownRefusedPeers, the list the table was drawn from, not the link's latest.
    if (row < 0 || row >= static_cast<int>(shownRefusedPeers.size())) return;
    const RefusedPeer& peer = shownRefusedPeers[static_cast<std::size_t>(row)];
    addressField->setText(QString::fromStdString(peer.address));
    // Nothing is stored here: the player checks the port and presses Add, which validates it as
    // for a typed entry.
    keyField->setText(QString::fromStdString(peer.publicKey));
    // Its connection came from a port of its own choosing: the one it listens
    // on is the player's to give.
    portField->setFocus();
    portField->selectAll();
    messageLabel->setText(tr("Its address and key are filled in: check the port it listens on, then Add."));
}

void SeveralPcsWindow::timerEvent(QTimerEvent*) {
    // The timer keeps firing while the window is hidden; only the link reads are skipped then.
    if (isVisible()) refresh();
}
