// The "Several PCs" window: this PC's public key to copy to the other PC, the
// paired PCs (address, port, public key, connected or not) with adding and
// removing, and the running link's counters. Pairing changes are stored and
// the link restarted with them at once. The secret key is never put into any
// widget.
#pragma once

#include "link/link_endpoint.h"

#include <QDialog>
#include <QSettings>
#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;
class QTimerEvent;

class SeveralPcsWindow : public QDialog {
    Q_OBJECT

public:
    explicit SeveralPcsWindow(QWidget* parent = nullptr);

    // Reads the running link's state into the table and the counters.
    void refresh();

private slots:
    void copyPublicKey();
    void addPc();
    void removeSelectedPc();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void showPairedPcs();

    QSettings settings;
    std::vector<PairedPc> pairedPcs;
    QLineEdit* publicKeyField;
    QTableWidget* pcTable;
    QLineEdit* addressField;
    QLineEdit* portField;
    QLineEdit* keyField;
    QLabel* messageLabel;
    QLabel* linkLabel;
    QLabel* countersLabel;
};
