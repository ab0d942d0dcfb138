/*
 * Writes the global progress keys as a block, walking kGlobalKeys so that table alone sets their
 * order, types and first values; level records are not touched.
 */
#include "progress/progress.h"

#include "progress/keys.h"
#include "progress/store.h"

#include <cstring>

namespace progress {

void initialiseFirstStart() {
    setBool(key::StoreInitialised, true);
    for (const KeyInfo& k : kGlobalKeys) {
        if (k.type == KeyType::Int)
            setInt(k.name, k.firstStartValue);
        else
            setBool(k.name, k.firstStartValue != 0);
    }
}

void rewriteGlobalKeys(std::initializer_list<Substitution> substitutions) {
    for (const KeyInfo& k : kGlobalKeys) {
        const Substitution* sub = nullptr;
        // The key's text is compared, not its pointer. If a key is given twice the last value
        // wins, and one outside the table is ignored.
        for (const Substitution& s : substitutions)
            if (std::strcmp(s.key, k.name) == 0) sub = &s;
        if (k.type == KeyType::Int)
            setInt(k.name, sub ? sub->value : getInt(k.name));
        else
            setBool(k.name, sub ? sub->value != 0 : getBool(k.name));
    }
}

}  // namespace progress
