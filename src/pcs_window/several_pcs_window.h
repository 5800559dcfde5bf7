// The "Several PCs" window: this PC's public key and addresses to give the
// other PC, the port and interface it listens on, the paired PCs (address,
// port, public key, the state of each link, whether it is bound to its
// address) with adding and removing, the connections refused because their
// key is not paired here (each one paired in one step), and the running
// link's counters. Every entry is checked before it is stored; changes are
// stored and the link restarted with them at once. The secret key is never
// put into any widget.
#pragma once

#include "link/link_endpoint.h"

#include <QDialog>
#include <QSettings>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;
class QTimerEvent;

class SeveralPcsWindow : public QDialog {
    Q_OBJECT

public:
    explicit SeveralPcsWindow(QWidget* parent = nullptr);

    // Reads the running link's state into the table and the counters.
    void refresh();
    // Shows a link's state as if read from the link started with `linked`
    // (which refresh does with the running one's).
    void showLinkStatus(const LinkStatus& status, const std::vector<PairedPc>& linked, bool running);

private slots:
    void copyPublicKey();
    void addPc();
    void removeSelectedPc();
    void applyListening();
    void pairSelectedRefusedPc();
    void bindingChanged(QTableWidgetItem* item);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void showPairedPcs();
    void showListening();
    void showRefusedPeers(const std::vector<RefusedPeer>& peers);
    void storePairedPcsAndRestart();

    QSettings settings;
    std::vector<PairedPc> pairedPcs;
    std::vector<RefusedPeer> shownRefusedPeers;
    QLineEdit* publicKeyField;
    QLabel* ownAddressesLabel;
    QLineEdit* listenPortField;
    QComboBox* listenAddressBox;
    QTableWidget* pcTable;
    QLineEdit* addressField;
    QLineEdit* portField;
    QLineEdit* keyField;
    QLabel* messageLabel;
    QGroupBox* refusedGroup;
    QTableWidget* refusedTable;
    QLabel* linkLabel;
    QLabel* countersLabel;
};
