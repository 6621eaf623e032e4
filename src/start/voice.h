#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

class QProcess;

// A computer voice that says a text beside the caller: say() returns at once, so neither a tone
// nor the clock waits for it. A phrase still being said when the next comes is cut off.
class Voice {
public:
    virtual ~Voice() = default;
    // `language` is a voice of espeak-ng's ("ru", "en").
    virtual void say(const QString &text, const QString &language) = 0;
};

// Remembers every phrase (tests, and windows that must stay quiet).
class RecordingVoice final : public Voice {
public:
    void say(const QString &text, const QString &language) override {
        m_said.append({text, language});
    }
    const QList<QPair<QString, QString>> &said() const { return m_said; }

private:
    QList<QPair<QString, QString>> m_said;
};

// espeak-ng's program, run for each phrase with its output and complaints thrown away. Without
// the program the voice is silent.
class EspeakVoice final : public QObject, public Voice {
    Q_OBJECT
public:
    explicit EspeakVoice(QString program = QStringLiteral("espeak-ng"), QObject *parent = nullptr);
    ~EspeakVoice() override;

    // The program's arguments for a phrase; with `wavPath` it writes the sound there instead.
    static QStringList Arguments(const QString &text, const QString &language,
                                 const QString &wavPath = QString());
    void say(const QString &text, const QString &language) override;
    // Writes the phrase to a WAV file and waits until it is written: for checking the voice by
    // ear or by tools, never on the window's thread of a running desk.
    bool writeFile(const QString &text, const QString &language, const QString &wavPath);

private:
    QString m_program;
    QPointer<QProcess> m_speaking;
};
