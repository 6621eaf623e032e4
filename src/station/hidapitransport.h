#pragma once

#include "stationtransport.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One entry of a HID enumeration, as far as finding the master station needs it.
struct HidDeviceEntry {
    quint16 vendorId = 0;
    quint16 productId = 0;
    QByteArray path;
};

// The position of the first entry that is a master station (vendor 0x2047, product 0x0301),
// in enumeration order; -1 when there is none. Usage pages and interfaces are not looked at.
int firstMasterStation(const QList<HidDeviceEntry> &entries);

// Why hid_open_path failed, from the errno it left and hidapi's error text (which names the
// system's error where errno was overwritten since): the node's permissions, or anything else.
StationTransport::OpenFailure classifyOpenFailure(int openErrno, const QString &hidapiError);

// The real master station through hidapi (hidraw on Linux). This adapter is the only code that
// talks to hidapi; every hidapi result is checked and a failure never passes for success.
class HidapiTransport final : public StationTransport {
public:
    HidapiTransport() = default;
    ~HidapiTransport() override;
    HidapiTransport(const HidapiTransport &) = delete;
    HidapiTransport &operator=(const HidapiTransport &) = delete;

    bool open() override;
    void close() override;
    bool isOpen() const override { return m_device != nullptr; }
    OpenFailure openFailure() const override { return m_openFailure; }
    int write(const QByteArray &report) override;
    int read(QByteArray &buffer, int timeoutMs) override;

    // All HID devices (no filter). False with lastError() set when the enumeration failed; an
    // empty list with true means there are none.
    bool enumerate(QList<HidDeviceEntry> &entries);

    // Path of the open device, empty when closed.
    QByteArray devicePath() const { return m_path; }
    // What went wrong last (open, write or read); empty after a success.
    QString lastError() const { return m_lastError; }

private:
    bool init();
    void fail(const QString &text);

    void *m_device = nullptr; // hid_device *, kept opaque so hidapi.h stays in the .cpp
    QByteArray m_path;
    QString m_lastError;
    OpenFailure m_openFailure = OpenFailure::None;
};
