// The browser platform's side in the page (linked with --pre-js): the player's data folder in persistent storage.
//
// Before main() runs, /persistent is mounted on IndexedDB and read back (the game opens its stored settings from
// it). BrowserPlatform calls Module.raceSyncStorage() about once a second and when it closes; the page calls it
// when it is hidden or left. Module.raceStorageSavedAt is the page time of the last completed write-back.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('race-storage');
  FS.syncfs(true, function(error) {
    if (error) console.warn('Storage: the saved data could not be read (' + error + '); starting afresh');
    removeRunDependency('race-storage');
  });
});

Module['raceSyncStorage'] = function() {
  if (Module.raceSyncing) {
    Module.raceSyncAgain = true;
    return;
  }
  Module.raceSyncing = true;
  FS.syncfs(false, function(error) {
    Module.raceSyncing = false;
    if (error)
      console.warn('Storage: the data could not be saved (' + error + ')');
    else
      Module.raceStorageSavedAt = performance.now();
    if (Module.raceSyncAgain) {
      Module.raceSyncAgain = false;
      Module.raceSyncStorage();
    }
  });
};

if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function() {
    if (document.hidden && Module.calledRun) Module.raceSyncStorage();
  });
  window.addEventListener('pagehide', function() {
    if (Module.calledRun) Module.raceSyncStorage();
  });
}
