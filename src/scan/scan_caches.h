// Everything a scan may remember from the start of one scan to its end, in one
// object that the scan owns: make it when the scan starts, drop it when the
// scan ends. Nothing here outlives a scan, so a new scan sees the machine anew.
//
//   ScanCaches caches(folderOverrides);
//   caches.folders.system                       // section markers
//   caches.placeholders.Expand(line)            // folder placeholders
//   caches.presence.IsPresent(path)             // the file presence test, asked directly
//   caches.listedPresence.IsPresent(path)       // the same, from one listing per folder
//   caches.normaliser.Normalise(inventoryLine)  // path normalisation, remembered
//   caches.processes.FindRunningProgram("\\" + name, "")
//   caches.processes.TerminateByFileName(name)
//
// The presence test answers from folder listings taken once per scan
// (FolderListingPresence); once the scan has ended a process, the files they
// hold are asked of the system again (DoubtListedFiles). Path
// normalisation keeps its answers, because the pattern search repeats it over
// the same inventory lines for every pattern record, and it tests the many
// prefixes of a line against listings by first letter (ListingFilePresence)
// rather than one query each.
#pragma once

#include "locations/folder_resolver.h"
#include "scan/file_listing.h"
#include "scan/file_tests.h"
#include "scan/folder_listing_presence.h"
#include "scan/listing_presence.h"
#include "scan/path_normalisation.h"
#include "scan/process_snapshot_cache.h"
#include "locations/system_folders.h"

namespace norvane {

struct ScanCaches {
  explicit ScanCaches(const FolderOverrides& overrides)
      : folders(QuerySystemFolders()), placeholders(overrides), listedPresence(entryLister, presence),
        prefixPresence(lister, presence), normaliser(folders, prefixPresence), processes(listedPresence) {}

  ScanCaches(const ScanCaches&) = delete;
  ScanCaches& operator=(const ScanCaches&) = delete;

  const SystemFolders folders;
  FolderResolver placeholders;
  SystemFilePresence presence;
  SystemFolderEntryLister entryLister;
  FolderListingPresence listedPresence;
  SystemFolderLister lister;
  ListingFilePresence prefixPresence;
  PathNormaliser normaliser;
  ProcessSnapshotCache processes;
};

}  // namespace norvane
