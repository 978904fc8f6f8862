#pragma once

namespace tribolex::shell {

// The one-character flags of the run state that are never stored on disk
// (codes stored in the tables keep their literal values beside their field).
inline constexpr char kFlagOn[] = "+";   // M_SALTO, MPASA: it happened
inline constexpr char kFlagOff[] = " ";  // M_SALTO, MPASA: reset
inline constexpr char kLeave[] = "-";    // MOPCION, MDECLAR: the user left the prompt

}  // namespace tribolex::shell
