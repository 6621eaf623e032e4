/*
 * Finds the master station among the HID devices and exchanges raw reports with it through hidapi.
 * Opening runs in a fixed order: close the old device, enumerate, pick the first match, open its
 * path, then switch it to non-blocking mode; the handle is stored only when all of that worked.
 * Reading and writing need that stored handle and return -1 without it. Failures go through one
 * helper that keeps the text for the caller and logs it.
 */
#include "hidapitransport.h"

#include "stationframe.h"

#include <hidapi.h>

#include <cerrno>
#include <cstring>

namespace {

hid_device *handle(void *device) {
    return static_cast<hid_device *>(device);
}

// hidapi reports errors as wide strings; NULL when it has nothing to say.
QString hidError(hid_device *device) {
    // A null device asks for the error of the last call made without a handle, such as
    // hid_enumerate or hid_open_path.
    const wchar_t *text = hid_error(device);
    if (!text)
        return QString();
    return QString::fromWCharArray(text);
}

} // namespace

int firstMasterStation(const QList<HidDeviceEntry> &entries) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].vendorId == StationFrame::VendorId &&
            entries[i].productId == StationFrame::ProductId)
            return int(i);
    }
    return -1;
}

StationTransport::OpenFailure classifyOpenFailure(int openErrno, const QString &hidapiError) {
    if (openErrno == EACCES || openErrno == EPERM)
        return StationTransport::OpenFailure::AccessDenied;
    // The text is searched for this system's own strerror wording. With openErrno 0 and a text
    // containing "Permission denied" where EACCES reads so, the result is still AccessDenied.
    for (const int code : {EACCES, EPERM}) {
        if (hidapiError.contains(QString::fromLocal8Bit(std::strerror(code))))
            return StationTransport::OpenFailure::AccessDenied;
    }
    return StationTransport::OpenFailure::Other;
}

HidapiTransport::~HidapiTransport() {
    close();
}

// Leaves m_openFailure alone, so open() has to set the failure kind itself.
void HidapiTransport::fail(const QString &text) {
    m_lastError = text;
    qCInfo(lcStation).noquote() << text;
}

bool HidapiTransport::init() {
    // hid_init is idempotent; hidapi would call it itself but would hide its failure.
    if (hid_init() != 0) {
        fail(QStringLiteral("hidapi could not be initialised: ") + hidError(nullptr));
        return false;
    }
    return true;
}

bool HidapiTransport::enumerate(QList<HidDeviceEntry> &entries) {
    entries.clear();
    if (!init())
        return false;
    hid_device_info *list = hid_enumerate(0, 0);
    if (!list) {
        // NULL is both "no devices" and a failure; only hid_error tells them apart.
        const QString error = hidError(nullptr);
        // These two texts stand for an empty list, not a failure, so open() goes on to report
        // NotFound instead of Other.
        if (!error.isEmpty() && !error.startsWith(QLatin1String("No HID devices")) &&
            error != QLatin1String("Success")) {
            fail(QStringLiteral("HID enumeration failed: ") + error);
            return false;
        }
        return true;
    }
    for (const hid_device_info *info = list; info; info = info->next)
        entries.append(
            {info->vendor_id, info->product_id, QByteArray(info->path ? info->path : "")});
    // The entries hold their own copies of the paths, so they stay valid once the list is freed.
    hid_free_enumeration(list);
    return true;
}

bool HidapiTransport::open() {
    close();
    m_lastError.clear();
    // Other stands for the early returns that set no kind of their own: a failed enumeration or a
    // refused non-blocking mode.
    m_openFailure = OpenFailure::Other;
    QList<HidDeviceEntry> entries;
    if (!enumerate(entries))
        return false;
    const int index = firstMasterStation(entries);
    if (index < 0) {
        m_openFailure = OpenFailure::NotFound;
        fail(QStringLiteral("no master station (USB 2047:0301) found"));
        return false;
    }

    // Only a path from the enumeration is opened: hidapi's hidraw backend misbehaves on others.
    const QByteArray path = entries[index].path;
    // Cleared so that a non-zero value afterwards does not stem from an earlier call.
    errno = 0;
    hid_device *device = hid_open_path(path.constData());
    if (!device) {
        // Saved at once, because building the message and asking hidapi for its text may change
        // errno.
        const int openErrno = errno;
        QString text =
            QStringLiteral("cannot open the master station at ") + QString::fromLocal8Bit(path);
        const QString error = hidError(nullptr);
        m_openFailure = classifyOpenFailure(openErrno, error);
        if (!error.isEmpty())
            text += QStringLiteral(": ") + error;
        else if (openErrno != 0)
            text += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(openErrno));
        // The usual cause: the device node is still root's for a moment after plugging in.
        text += QStringLiteral(". Right after plugging in, udev may not have granted access yet "
                               "(EACCES): try again in a moment, and check that the udev rule "
                               "70-orvanta-master-station.rules is installed.");
        fail(text);
        return false;
    }
    // The handle is still local here, so this path must close it itself, and only after hidError
    // has used it.
    if (hid_set_nonblocking(device, 1) != 0) {
        fail(QStringLiteral("cannot put the master station in non-blocking mode: ") +
             hidError(device));
        hid_close(device);
        return false;
    }
    m_device = device;
    m_path = path;
    m_openFailure = OpenFailure::None;
    qCDebug(lcStation) << "opened" << path;
    return true;
}

void HidapiTransport::close() {
    if (!m_device)
        return;
    hid_close(handle(m_device));
    m_device = nullptr;
    m_path.clear();
}

// hidapi takes the first byte of the report as the report ID, so the caller must include it. A
// failed write leaves the device open.
int HidapiTransport::write(const QByteArray &report) {
    if (!m_device) {
        fail(QStringLiteral("write with no master station open"));
        return -1;
    }
    const int n =
        hid_write(handle(m_device), reinterpret_cast<const unsigned char *>(report.constData()),
                  size_t(report.size()));
    if (n < 0) {
        fail(QStringLiteral("write to the master station failed: ") + hidError(handle(m_device)));
        return -1;
    }
    m_lastError.clear();
    return n;
}

int HidapiTransport::read(QByteArray &buffer, int timeoutMs) {
    // Sized and zeroed before any check, so old content is gone even on failure and a short report
    // is followed by zeros.
    buffer.fill('\0', StationFrame::ReportSize);
    if (!m_device) {
        fail(QStringLiteral("read with no master station open"));
        return -1;
    }
    // hidapi would block without limit on a negative timeout, so -1 becomes 0 and returns at once.
    // A result of 0 means no report came in time and counts as success.
    const int n =
        hid_read_timeout(handle(m_device), reinterpret_cast<unsigned char *>(buffer.data()),
                         size_t(buffer.size()), timeoutMs < 0 ? 0 : timeoutMs);
    if (n < 0) {
        fail(QStringLiteral("read from the master station failed: ") + hidError(handle(m_device)));
        return -1;
    }
    m_lastError.clear();
    return n;
}
