// Any bytes given to the names import: it must never crash, and whatever it writes must be
// names the table can hold. Each input's names are rolled back afterwards.
#include "FuzzDatabase.h"

#include "interchange/NamesImport.h"
#include "shell/Errors.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDatabase* fuzz = [] {
        auto* f = new FuzzDatabase;
        f->AddCommittee(2, 0);
        return f;
    }();
    const QString path = fuzz->Write(data, size);
    // The first byte picks the answers to the question, so that every branch is reached.
    const int choice = size > 0 ? data[0] % 5 : 1;
    NamesImport::Hooks hooks;
    hooks.ask = [choice](const QString&) { return static_cast<NamesImport::Answer>(choice); };
    NamesImport import(fuzz->db, QStringLiteral("100-0001"), hooks);
    fuzz->db.Begin();
    try {
        import.Run(path);
    } catch (const InvalidImport&) {
    } catch (const CivError&) {
        // A name the store refuses is a message, never a crash.
    }
    const NamesImport::Counters& c = import.Count();
    if (c.added + c.updated + c.errors > c.records)
        abort();
    fuzz->db.Rollback();
    return 0;
}
