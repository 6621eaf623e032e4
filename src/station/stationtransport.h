#pragma once

#include <QByteArray>

// One way of reaching the master station: the real device through hidapi, or the simulated
// station. The link above speaks frames; this only moves 64-byte reports.
class StationTransport {
public:
    // Why the last open() failed: no station is plugged in, or one is there but this user may
    // not open it (the device node's permissions), or something else went wrong.
    enum class OpenFailure { None, NotFound, AccessDenied, Other };

    virtual ~StationTransport() = default;

    // Finds the first device with vendor 0x2047 and product 0x0301 in enumeration order,
    // opens it and puts it in non-blocking mode. False when none was found or it would not open.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // None after a successful open() (and before any).
    virtual OpenFailure openFailure() const { return OpenFailure::None; }

    // Writes one 64-byte output report (report ID first). Returns the byte count or -1.
    virtual int write(const QByteArray &report) = 0;
    // Reads one input report of at most 64 bytes into `buffer`, waiting at most `timeoutMs`
    // (0: only what is already waiting). Returns the byte count, 0 on time-out, -1 on error.
    // `buffer` is made 64 zero bytes first, whatever the outcome.
    virtual int read(QByteArray &buffer, int timeoutMs) = 0;
};
