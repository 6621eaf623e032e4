#pragma once

#include "fieldlists.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The texts that translation can change, for any page: the message captions (the labels of the
// hidden Strings page, by label name), the field lists built from two of them, and the region
// and country choices of the Local folder. The application answers them; a page keeps a
// reference, reads what it shows and fills its boxes again on captionsChanged.
class Captions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The caption of the message label `labelName` as it stands (translated or as designed);
    // empty for a name the Strings page does not hold.
    virtual QString caption(const QString &labelName) const = 0;
    // The caption, or `design` where the label answers empty.
    QString captionOr(const QString &labelName, const QString &design) const {
        const QString text = caption(labelName);
        return text.isEmpty() ? design : text;
    }
    // A caption that lists choices, split at ";" only (blanks belong to the choices).
    QStringList captionList(const QString &labelName) const {
        return caption(labelName).split(u';');
    }
    // A text of a window or a message as designed, in the interface's language: the line of
    // Strings.txt for it, or `design` itself (English, or no line). A message filled in already
    // finds the line of its design text with places ("%1 is in use" for "7 is in use").
    virtual QString text(const QString &design) const { return design; }
    // FieldKeys and FieldNames, from the captions of CompFields and CompFieldsNames.
    virtual const FieldLists &fieldLists() const = 0;
    // The lines of Regions.txt and C_Q.txt; empty when the file could not be read.
    virtual const QStringList &regions() const = 0;
    virtual const QStringList &countries() const = 0;

Q_SIGNALS:
    // Translation ran and the Local folder's lists were read: any text above may have changed.
    void captionsChanged();
};
