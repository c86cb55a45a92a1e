// The browser build's save folder: the page's IndexedDB, mounted at /data,
// where the game keeps $XDG_DATA_HOME/curbside/prefs.json. It is read before
// the game starts; the game calls Module.curbsideStoreSaves() after every
// flush of its save to write it back.
//
// Browsers close the database under a page (storage cleared, a tab that was
// in the background): a copy that fails opens it again and tries once more,
// and a closed connection is reopened and copied to at once. When the save
// cannot be kept at all (storage refused in a private mode, the quota full,
// the database gone for good) the player is told once and plays on.
var curbsideSaves = { running: false, again: false, told: false, persistAsked: false, mount: '/data' };

function curbsideCannotSave(error) {
  if (curbsideSaves.told) return;  // one line and one notice, not one each flush
  curbsideSaves.told = true;
  console.error('curbside: cannot keep the save in this browser (' + error + ')');
  if (Module['curbsideNotice']) Module['curbsideNotice']("Progress can't be saved in this browser mode");
}

// The next copy opens the database afresh.
function curbsideForgetDatabase() {
  var db = IDBFS.dbs[curbsideSaves.mount];
  delete IDBFS.dbs[curbsideSaves.mount];
  try { if (db) db.close(); } catch (e) { /* closed already */ }
}

// A connection the browser closes (storage cleared) is opened again and
// the save copied into it.
function curbsideWatchDatabase() {
  var db = IDBFS.dbs[curbsideSaves.mount];
  if (!db || db.curbsideWatched) return;
  db.curbsideWatched = true;
  db.onclose = function () {
    if (IDBFS.dbs[curbsideSaves.mount] === db) delete IDBFS.dbs[curbsideSaves.mount];
    console.warn('curbside: the browser closed the save\'s database; opening it again');
    Module['curbsideStoreSaves']();
  };
}

// Asked once, at the first copy: a browser may then keep the save when it
// runs short of room. A refusal costs nothing but the promise.
function curbsidePersist() {
  if (curbsideSaves.persistAsked) return;
  curbsideSaves.persistAsked = true;
  var storage = navigator.storage;
  if (!storage || !storage.persist) return;
  storage.persisted().then(function (already) { return already || storage.persist(); }).then(function (granted) {
    if (!granted) console.log('curbside: the browser may clear the save when it runs short of room (persistent storage not granted)');
  }, function (error) {
    console.log('curbside: persistent storage was not granted (' + error + ')');
  });
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = curbsideSaves.mount;
  FS.mkdir(curbsideSaves.mount);
  FS.mount(IDBFS, {}, curbsideSaves.mount);
  addRunDependency('curbside-saves');
  FS.syncfs(true, function (error) {
    if (error) curbsideCannotSave('cannot read the saves from IndexedDB: ' + error + '; starting without them');
    else curbsideWatchDatabase();
    removeRunDependency('curbside-saves');
  });
});

// One copy at a time; flushes that come while one runs make one more.
Module['curbsideStoreSaves'] = function () {
  curbsidePersist();
  if (curbsideSaves.running) {
    curbsideSaves.again = true;
    return;
  }
  curbsideSaves.running = true;
  var retried = false;
  FS.syncfs(false, function done(error) {
    if (error && !retried) {
      retried = true;
      console.warn('curbside: writing the save failed (' + error + '); opening the database again');
      curbsideForgetDatabase();
      FS.syncfs(false, done);
      return;
    }
    if (error) curbsideCannotSave('cannot write the saves to IndexedDB: ' + error);
    else curbsideWatchDatabase();
    if (curbsideSaves.again) {
      curbsideSaves.again = false;
      retried = false;
      FS.syncfs(false, done);
      return;
    }
    curbsideSaves.running = false;
  });
};
// False once the player was told the save cannot be kept.
Module['curbsideSavesKept'] = function () { return !curbsideSaves.told; };
// True while a copy is under way (tests wait for it before a reload).
Module['curbsideSavingSaves'] = function () { return curbsideSaves.running; };
