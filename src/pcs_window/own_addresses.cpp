/*
 * Collects the IPv4 addresses of interfaces that are both up and running, skipping loopback
 * interfaces unless asked, each address text kept once in first-seen order.
 */
#include "pcs_window/own_addresses.h"

#include <QHostAddress>
#include <QNetworkInterface>

QStringList ownAddresses(bool withLoopback) {
    QStringList addresses;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)) continue;
        if ((flags & QNetworkInterface::IsLoopBack) && !withLoopback) continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress& address = entry.ip();
            // The link does not listen or connect over IPv6.
            if (address.protocol() != QAbstractSocket::IPv4Protocol) continue;
            // One address may sit on several interfaces; contains keeps the list free of repeats,
            // at a linear scan per address.
            if (!addresses.contains(address.toString())) addresses << address.toString();
        }
    }
    return addresses;
}
