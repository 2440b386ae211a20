// The program's name as every window, message box and file dialog shows it,
// and as it names itself to the toolkit and to web servers.
#pragma once

inline constexpr char kProgramName[] = "Velmorantis";
