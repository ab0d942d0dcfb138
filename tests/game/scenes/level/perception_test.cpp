// What enemies and the boss notice in a running level.
#include "contacts_fixture.h"

namespace contacts_test {
namespace {

class Perception : public ContactTest {};

}  // namespace
}  // namespace contacts_test
