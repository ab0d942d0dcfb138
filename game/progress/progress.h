// Store-wide routines over the progress keys: the first-start initialisation
// and the global-key rewrite pass that every save goes through.
#pragma once

#include <initializer_list>

namespace progress {

/// A value a caller of the rewrite pass writes in place of a key's stored one.
struct Substitution {
    const char* key;  // one of the global keys (progress::key)
    int value;        // bools: 0 or 1
};

/// First start: marks the store initialised and writes every global key's first-start value.
void initialiseFirstStart();

/// Writes all fifteen global keys back in their fixed order, each with its stored value unless
/// `substitutions` names it. Afterwards every global key exists in the store.
void rewriteGlobalKeys(std::initializer_list<Substitution> substitutions = {});

}  // namespace progress
