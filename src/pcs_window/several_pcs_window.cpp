#include "pcs_window/several_pcs_window.h"

#include "link/link_settings.h"
#include "link/paired_link.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int refreshIntervalMs = 500;

enum Column { addressColumn, portColumn, keyColumn, stateColumn, columnCount };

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

}  // namespace

SeveralPcsWindow::SeveralPcsWindow(QWidget* parent)
    : QDialog(parent), settings(QStringLiteral("HerdCaller"), QString()) {
    setObjectName(QStringLiteral("severalPcsWindow"));
    setWindowTitle(tr("Several PCs"));
    auto* layout = new QVBoxLayout(this);

    auto* own = new QGroupBox(tr("This PC"), this);
    auto* ownLayout = new QHBoxLayout(own);
    publicKeyField = field("publicKeyField", own);
    publicKeyField->setReadOnly(true);
    publicKeyField->setMinimumWidth(publicKeyField->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('W'))));
    ownLayout->addWidget(new QLabel(tr("Public key:"), own));
    ownLayout->addWidget(publicKeyField, 1);
    QPushButton* copyButton = button(tr("Copy"), "copyKeyButton", own);
    ownLayout->addWidget(copyButton);
    layout->addWidget(own);

    auto* paired = new QGroupBox(tr("Paired PCs"), this);
    auto* pairedLayout = new QVBoxLayout(paired);
    pcTable = new QTableWidget(0, columnCount, paired);
    pcTable->setObjectName(QStringLiteral("pcTable"));
    pcTable->setHorizontalHeaderLabels({tr("Address"), tr("Port"), tr("Public key"), tr("Link")});
    pcTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pcTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pcTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    pcTable->setSelectionMode(QAbstractItemView::SingleSelection);
    pairedLayout->addWidget(pcTable);
    QPushButton* removeButton = button(tr("Remove"), "removePcButton", paired);
    pairedLayout->addWidget(removeButton, 0, Qt::AlignRight);

    auto* addForm = new QFormLayout;
    addressField = field("addressField", paired);
    portField = field("portField", paired);
    portField->setText(QString::number(defaultLinkPort));
    keyField = field("keyField", paired);
    addForm->addRow(tr("Address:"), addressField);
    addForm->addRow(tr("Port:"), portField);
    addForm->addRow(tr("Its public key:"), keyField);
    pairedLayout->addLayout(addForm);
    QPushButton* addButton = button(tr("Add"), "addPcButton", paired);
    pairedLayout->addWidget(addButton, 0, Qt::AlignRight);
    messageLabel = new QLabel(paired);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setWordWrap(true);
    pairedLayout->addWidget(messageLabel);
    layout->addWidget(paired);

    linkLabel = new QLabel(this);
    linkLabel->setObjectName(QStringLiteral("linkLabel"));
    linkLabel->setWordWrap(true);
    layout->addWidget(linkLabel);
    countersLabel = new QLabel(this);
    countersLabel->setObjectName(QStringLiteral("countersLabel"));
    layout->addWidget(countersLabel);

    connect(copyButton, &QPushButton::clicked, this, &SeveralPcsWindow::copyPublicKey);
    connect(addButton, &QPushButton::clicked, this, &SeveralPcsWindow::addPc);
    connect(removeButton, &QPushButton::clicked, this, &SeveralPcsWindow::removeSelectedPc);

    // The pair is made the first time the player looks for it, here.
    if (const auto keys = loadOrMakeLinkKeys(settings))
        publicKeyField->setText(QString::fromStdString(keys->publicKeyText));
    else
        publicKeyField->setText(tr("(no key pair: CURVE is not available)"));
    settings.sync();
    pairedPcs = loadPairedPcs(settings);
    showPairedPcs();
    refresh();
    startTimer(refreshIntervalMs, Qt::CoarseTimer);
}

void SeveralPcsWindow::showPairedPcs() {
    pcTable->setRowCount(static_cast<int>(pairedPcs.size()));
    for (int row = 0; row < static_cast<int>(pairedPcs.size()); ++row) {
        const PairedPc& pc = pairedPcs[static_cast<std::size_t>(row)];
        pcTable->setItem(row, addressColumn, new QTableWidgetItem(QString::fromStdString(pc.address)));
        pcTable->setItem(row, portColumn, new QTableWidgetItem(QString::number(pc.port)));
        pcTable->setItem(row, keyColumn, new QTableWidgetItem(QString::fromStdString(publicKeyText(pc.publicKey))));
        pcTable->setItem(row, stateColumn, new QTableWidgetItem);
    }
}

void SeveralPcsWindow::refresh() {
    LinkEndpoint* link = pairedLink();
    const std::vector<PairedPc> running = link ? linkedPcs(*link) : std::vector<PairedPc>{};
    const LinkStatus status = link ? linkStatus(*link) : LinkStatus{};
    for (int row = 0; row < pcTable->rowCount(); ++row) {
        QString state = tr("not linked");
        for (std::size_t i = 0; i < running.size() && i < status.pairedPcConnected.size(); ++i)
            if (running[i] == pairedPcs[static_cast<std::size_t>(row)])
                state = status.pairedPcConnected[i] ? tr("connected") : tr("not connected");
        if (QTableWidgetItem* item = pcTable->item(row, stateColumn)) item->setText(state);
    }
    if (link)
        linkLabel->setText(tr("Listening on port %1 for the paired PCs.").arg(status.listenPort));
    else
        linkLabel->setText(tr("The link is off: it starts once a PC is paired."));
    countersLabel->setText(tr("Records sent: %1, received: %2. Dropped: %3 malformed, %4 overflow. "
                              "Refused connections: %5.")
                               .arg(status.recordsSent)
                               .arg(status.recordsReceived)
                               .arg(status.malformedDropped)
                               .arg(status.overflowDropped)
                               .arg(status.refusedConnections));
}

void SeveralPcsWindow::copyPublicKey() { QApplication::clipboard()->setText(publicKeyField->text()); }

void SeveralPcsWindow::addPc() {
    const QString address = addressField->text().trimmed();
    bool portOk = false;
    const uint port = portField->text().trimmed().toUInt(&portOk);
    const auto key = parsePublicKeyText(keyField->text().toStdString());
    QString problem;
    if (address.isEmpty()) problem = tr("Give the other PC's address.");
    else if (!portOk || port == 0 || port > 65535) problem = tr("The port is a number from 1 to 65535.");
    else if (!key) problem = tr("The public key is the 40 characters the other PC shows.");
    else if (publicKeyText(*key) == publicKeyField->text().toStdString())
        problem = tr("That is this PC's own key: give the other PC's.");
    if (!problem.isEmpty()) {
        messageLabel->setText(problem);
        return;
    }
    const PairedPc pc{address.toStdString(), static_cast<std::uint16_t>(port), *key};
    for (const PairedPc& existing : pairedPcs) {
        if (existing == pc) {
            messageLabel->setText(tr("That PC is paired already."));
            return;
        }
    }
    pairedPcs.push_back(pc);
    savePairedPcs(settings, pairedPcs);
    settings.sync();
    restartPairedLink();
    addressField->clear();
    keyField->clear();
    // A port that cannot be opened was told in a message box already.
    messageLabel->setText(pairedLink() ? tr("Paired. The link to it has started.")
                                       : tr("Paired. The link is off: its port could not be opened."));
    showPairedPcs();
    refresh();
}

void SeveralPcsWindow::removeSelectedPc() {
    const int row = pcTable->currentRow();
    if (row < 0 || row >= static_cast<int>(pairedPcs.size())) return;
    pairedPcs.erase(pairedPcs.begin() + row);
    savePairedPcs(settings, pairedPcs);
    settings.sync();
    restartPairedLink();
    messageLabel->setText(tr("Removed. The link to it has ended."));
    showPairedPcs();
    refresh();
}

void SeveralPcsWindow::timerEvent(QTimerEvent*) {
    if (isVisible()) refresh();
}
