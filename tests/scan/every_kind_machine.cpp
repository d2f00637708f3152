/*
 * Builds a machine state on disk and in the process list, then the database records that are meant
 * to find it. Files and running programs come first, because the digest record reads a planted
 * program. The paths and process ids are kept in members, so a test can compare them with what a
 * scan reports.
 */
#include "every_kind_machine.h"

#include "scan/file_tests.h"
#include "locations/system_folders.h"

namespace norvane {

EveryKindMachine::EveryKindMachine(PlantedMachine& planted) {
  plain = planted.Plant("plain.exe");
  noLookup = planted.Plant("nolookup.dll");
  // The infected folder gets a direct file, one in a subfolder and one in a dot folder, to show
  // how deep the folder record reaches.
  planted.Plant("infected\\a.txt", "first file in the folder");
  planted.Plant("infected\\sub\\c.txt", "a file in a subfolder");
  planted.Plant("infected\\.hidden\\d.txt", "a dot folder is left out");
  wild = planted.Plant("wild\\dropa.exe");
  planted.Plant("wild\\other.exe");
  range = planted.Plant("rngb.exe");
  digits = planted.Plant("svc20481.exe");
  planted.Plant("svcq.exe");
  helpPid = planted.StartProgram("run\\nvqhelp.exe");
  // The running program's name is that of the planted file beside it plus one letter, "a", before
  // the extension.
  twinPid = planted.StartProgram("twin\\nvqsvchosta.exe");
  imitated = planted.Plant("twin\\nvqsvchost.exe");
  md5Pid = planted.StartProgram("md5\\nvqmd5.exe");
  runnerPid = planted.StartProgram("elsewhere\\nvqrunner.exe");
  // These two lie outside the planted root, in the real Windows Temp and system folders, since
  // their records are bare names under a folder marker.
  marker = planted.PlantAt(WindowsFolder() + "\\Temp\\nvq_marker.exe");
  system = planted.PlantAt(SystemFolder() + "\\nvq_sys.dll");
  // Put together by hand, because StartProgram gives back a process id and not a path. It must
  // stay in step with the name started above.
  md5Program = planted.Root() + "md5\\nvqmd5.exe";

  // Order matters: a marker record comes before the bare names it applies to, and the numbers at
  // the right are database lines. Absent is never planted, and Again repeats Plain in capitals.
  lines = {
      "[Start]",                                                // 2
      "[Trojan.Plain]:%%WinTemp%%\\nvq\\plain.exe",             // 3
      "/0/[Trojan.NoLookup]:%%wt%%\\nvq\\nolookup.dll",         // 4
      "[Trojan.Absent]:%%WinTemp%%\\nvq\\absent.exe",           // 5
      "[Trojan.Again]:%%WinTemp%%\\nvq\\PLAIN.EXE",             // 6
      "[Worm.Folder]:%%WinTemp%%\\nvq\\infected\\\\",           // 7
      "[Spy.Wild]:%%WinTemp%%\\nvq\\wild\\drop<>.exe",          // 8
      "[Trojan.Range]:%%WinTemp%%\\nvq\\rng??a?d?.exe",         // 9
      "[Trojan.Digits]:%%WinTemp%%\\nvq\\svc&0123456789!.exe",  // 10
      "[Trojan.Frag]:%%WinTemp%%\\nvq\\run\\nvq?lp?.exe",       // 11
      "[Trojan.Twin]:%%WinTemp%%\\nvq\\randomA",                // 12
      "/" + FileMd5Text(md5Program) + "/[Spy.Md5]::",           // 13
      "[Win32Root]\\Temp",                                      // 14
      "[Trojan.Runner]:nvqrunner.exe",                          // 15
      "[Worm.Marker]:nvq_marker.exe",                           // 16
      "[System32Root]",                                         // 17
      ":nvq_sys.dll",                                           // 18
  };
}

}  // namespace norvane
