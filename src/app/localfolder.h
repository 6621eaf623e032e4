#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The Local folder of texts that translate the terminal and fill its choice lists
// (Strings.txt, Regions.txt, C_Q.txt, the first-name lists). A file is looked for in each
// folder in turn: the Local folder beside the program first, then the one installed with it.
class LocalFolder {
public:
    explicit LocalFolder(QStringList folders)
        : m_folders(std::move(folders)) {}

    // Beside the program (a build tree, a copied folder), then the installed one:
    // <bin>/../share/orvanta-terminal/Local, wherever the package was unpacked.
    static LocalFolder forProgram();

    const QStringList &folders() const { return m_folders; }
    // The path of the first readable file of that name, or empty.
    QString locate(const QString &fileName) const;
    // The file's lines, or nothing when no folder holds a readable one. UTF-8 and UTF-16 are
    // recognised by their byte-order mark; without one the file is taken as the system's 8-bit
    // encoding. CR LF, LF and CR all end a line.
    std::optional<QStringList> readLines(const QString &fileName) const;

    static std::optional<QStringList> readTextLines(const QString &path);
    static QStringList splitLines(const QString &text);

private:
    QStringList m_folders;
};
