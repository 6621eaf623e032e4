#pragma once

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

// Test-mode settings live under $HOME. A home of its own keeps test programs that run at the
// same time out of each other's stored page and file.
class TestHome {
public:
    bool enter() {
        if (!m_dir.isValid())
            return false;
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        QStandardPaths::setTestModeEnabled(true);
        return true;
    }

private:
    QTemporaryDir m_dir;
};
