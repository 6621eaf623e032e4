#pragma once

#include "journalchanges.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TCompetitorTable;

// One field of an existing competitor that a save changes: its value when the edit began
// (`base`; none for a write that takes no notice of what the file holds, as a script's) and
// the value typed here (`mine`).
struct FieldEdit {
    QString key;
    QString field;
    std::optional<QString> base;
    QString mine;
};

// A field another terminal changed too since the edit began: both values, for the user to pick.
struct FieldConflict {
    QString key;
    QString field;
    QString theirs;
    QString mine;
    QString who; // the competitor's surname and name, for a question about several
    bool operator==(const FieldConflict &) const = default;
};
enum class MergeChoice { Theirs, Mine };

// The competitor holding a number a save would give another: found after catching up, so that
// a number given a moment ago on another terminal counts.
struct NumberHolder {
    QString number;
    QString key;
    QString surname;
    QString name;
    QString className;
    bool found() const { return !key.isEmpty(); }
};

// A new competitor's fields by key; the rest of its record stays blank.
using FieldValues = std::vector<std::pair<QString, QString>>;

// What one save asks of the table, and the answers the user gave so far.
struct MergeRequest {
    std::vector<FieldEdit> edits;
    std::vector<FieldValues> added;
    // The records as the edit began, by key: an edited competitor deleted elsewhere can be kept
    // as a new one from them (with this terminal's edits on top). The edits of a deleted
    // competitor without one (a bulk tool's) are dropped without asking.
    QHash<QString, QStringList> opened;
    QSet<QString> keepAsNew; // deleted elsewhere: made again under a new key
    QSet<QString> letGo;     // deleted elsewhere: the edits are dropped
};

// What a merge under the lock found and did.
struct MergePass {
    std::vector<FieldConflict> conflicts;
    QStringList deleted; // edited competitors the file no longer holds, not answered yet
    NumberHolder numberInUse;
    // Competitors whose record the file now holds differently from when the edit began.
    QStringList changedElsewhere;
    CompetitorChanges written;      // what was stored and queued (nothing while anything blocks)
    QStringList addedKeys;          // keys of the new competitors, in the order asked for
    QHash<QString, QString> keptAs; // deleted key -> the key it was made again under
    bool blocked() const { return !conflicts.empty() || !deleted.isEmpty() || numberInUse.found(); }
};

// The merge of one save onto the table as the file holds it now: run under the database lock,
// after the other terminals' lines were applied. Each edited field whose value is still the
// one the edit began with takes the typed value; a field that already holds the typed value
// stays; a field holding a third value is a conflict. Nothing is stored while a conflict, an
// unanswered deletion or a number held by another competitor remains, so the user can be asked
// outside the lock and the merge run again.
class FieldMerge {
public:
    using Queue = std::function<void(int row)>;
    static MergePass run(TCompetitorTable &table, const MergeRequest &request, const Queue &queue);

    // The one competitor outside `renumbered` that holds `number` (blank and empty hold none).
    // Every competitor whose number the save sets counts as renumbered, so numbers moved
    // round within one save never clash with the ones they replace.
    static NumberHolder holderOf(const TCompetitorTable &table, const QString &number,
                                 const QSet<QString> &renumbered);
};
