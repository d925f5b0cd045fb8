// Any bytes given to the restore: it must never crash, and a restore that fails must leave
// the database as it was.
#include "FuzzDatabase.h"

#include "interchange/BackupReader.h"
#include "shell/Prompter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDatabase* fuzz = [] {
        auto* f = new FuzzDatabase;
        f->AddCommittee(2, 3);
        return f;
    }();
    const QString path = fuzz->Write(data, size);
    const QStringList before = fuzz->Dump();

    SilentPrompter prompter;
    NullProgress progress;
    BackupReader reader(fuzz->db, prompter, progress);
    const bool restored = reader.Restore(path);

    if (!restored) {
        if (fuzz->Dump() != before)
            abort(); // a failed restore changed the data
    }
    if (fuzz->db.InTransaction())
        abort(); // a transaction left open
    return 0;
}
