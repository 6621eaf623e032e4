/*
 * Speaks by starting the program once per phrase without waiting for it, and remembers the newest
 * process so that the next phrase or the destructor can kill it.
 */
#include "voice.h"

#include <QProcess>

EspeakVoice::EspeakVoice(QString program, QObject *parent)
    : QObject(parent)
    , m_program(std::move(program)) {}

// m_speaking turns null once its process has been deleted, so a phrase long finished needs nothing
// here. The wait lets a killed process end before QObject deletes it as a child.
EspeakVoice::~EspeakVoice() {
    if (m_speaking) {
        m_speaking->kill();
        m_speaking->waitForFinished(1000);
    }
}

QStringList EspeakVoice::Arguments(const QString &text, const QString &language,
                                   const QString &wavPath) {
    QStringList args{QStringLiteral("-v"), language};
    if (!wavPath.isEmpty())
        args << QStringLiteral("-w") << wavPath;
    return args << text;
}

void EspeakVoice::say(const QString &text, const QString &language) {
    if (m_speaking)
        m_speaking->kill(); // the newer call-up counts
    auto *process = new QProcess(this);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // A program that cannot be started never emits finished, so its process is freed here; after a
    // kill finished still follows.
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    m_speaking = process;
    process->start(m_program, Arguments(text, language));
}

bool EspeakVoice::writeFile(const QString &text, const QString &language, const QString &wavPath) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(m_program, Arguments(text, language, wavPath));
    // A failed start, thirty seconds without an end, a crash and a non-zero exit code all give
    // false.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}
