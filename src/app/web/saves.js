// The browser build's save folder: the page's IndexedDB, mounted at /data,
// where the game keeps $XDG_DATA_HOME/curbside/prefs.json. It is read before
// the game starts; the game calls Module.curbsideStoreSaves() after every
// flush of its save to write it back.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('curbside-saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('curbside: cannot read the saves from IndexedDB (' + error + '); starting without them');
    removeRunDependency('curbside-saves');
  });
});

// One copy at a time; flushes that come while one runs make one more.
var curbsideSaves = { running: false, again: false };
Module['curbsideStoreSaves'] = function () {
  if (curbsideSaves.running) {
    curbsideSaves.again = true;
    return;
  }
  curbsideSaves.running = true;
  FS.syncfs(false, function done(error) {
    if (error) console.error('curbside: cannot write the saves to IndexedDB (' + error + ')');
    if (curbsideSaves.again) {
      curbsideSaves.again = false;
      FS.syncfs(false, done);
      return;
    }
    curbsideSaves.running = false;
  });
};
// True while a copy is under way (tests wait for it before a reload).
Module['curbsideSavingSaves'] = function () { return curbsideSaves.running; };
