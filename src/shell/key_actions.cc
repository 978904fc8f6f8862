#include "shell/key_actions.h"

#include "platform/key_codes.h"
#include "shell/run_flags.h"

namespace tribolex::shell {

namespace key = platform::key;

void F_SETMENU(Screen& s, Field& field, int k) {
  const bool numeric = field.IsNumeric();
  auto set = [&](int number, const char* text) {
    if (numeric) {
      field.SetNumber(Decimal::FromInt(number));
    } else {
      field.SetText(text);
    }
    s.EndRead();
  };
  switch (k) {
    case '+':
      set(999, "+");
      break;
    case '-':
    case key::kEnd:
      set(-1, "-");
      break;
    case '.':
      set(0, ".");
      break;
    case key::kIns:
      set(9999, "I");
      break;
    case key::kPgDn:
    case key::kPgUp:
      s.Beep();
      break;
    default:
      break;
  }
}

void F_ESCAPE(Screen& s, Field& /*field*/, int /*key*/) {
  s.run().MPASA = kFlagOn;
  s.EndRead();
  for (int k : {int{'+'}, int{'-'}, int{'.'}, key::kPgDn, key::kPgUp, key::kHome, key::kEnd,
                key::kIns, key::kDel, key::kUp, key::kDown, key::kRight, key::kLeft, key::kEsc}) {
    s.UnsetKey(k);
  }
  s.run().MOPCION = kLeave;
}

void F_SETVALID(Screen& s, Field& /*field*/, int k) {
  s.run().M_ULTIMA_T = k;
  s.EndRead();
}

bool F_SALTO(Screen& s) {
  s.UnsetKey('.');
  s.EndRead();
  s.run().M_SALTO = kFlagOn;
  return true;
}

void F_SALTO_KEY(Screen& s, Field& /*field*/, int /*key*/) { F_SALTO(s); }

void F_ESCAREN(Screen& s, Field& /*field*/, int /*key*/) {
  s.run().MPASA = "+";
  s.EndRead();
  s.pending().Clear();
}

}  // namespace tribolex::shell
