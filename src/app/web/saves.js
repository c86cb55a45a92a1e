// The browser build's save folder: the page's IndexedDB, mounted at /data,
// where the game keeps $XDG_DATA_HOME/curbside/prefs.json. It is read before
// the game starts; the game calls Module.curbsideStoreSaves() after every
// flush of its save to write it back.
//
// One tab at a time owns the save, as one game at a time owns a save folder
// on a desktop: two tabs that both wrote it back would each overwrite what
// the other saved. The first tab holds a Web Lock for as long as it is open;
// a tab that cannot have it (after a short wait, so a reload finds the lock
// its old page let go) plays with what was saved, shows a notice and writes
// nothing back. Where Web Locks are missing (a page served over plain HTTP
// to a phone is not a secure context), tabs ask each other over a
// BroadcastChannel instead.
//
// Browsers close the database under a page (storage cleared, a tab that was
// in the background): a copy that fails opens it again and tries once more,
// and a closed connection is reopened and copied to at once. When the save
// cannot be kept at all (storage refused in a private mode, the quota full,
// the database gone for good) the player is told once and plays on.
var curbsideSaves = { running: false, again: false, mine: true, told: false, persistAsked: false, mount: '/data' };

// Calls done(true) when this tab may write the saves, done(false) when
// another tab holds them.
function curbsideClaimSaves(done) {
  var name = 'curbside-saves';
  if (navigator.locks && navigator.locks.request) {
    var stop = new AbortController();
    var timer = setTimeout(function () { stop.abort(); }, 1500);
    navigator.locks.request(name, { signal: stop.signal }, function () {
      clearTimeout(timer);
      done(true);
      return new Promise(function () {});  // held until the page goes
    }).catch(function () {
      // Refused after the wait: another tab has it. Refused at once (a
      // page without the right to locks): play as if alone.
      clearTimeout(timer);
      done(!stop.signal.aborted);
    });
    return;
  }
  if (typeof BroadcastChannel === 'undefined') {
    done(true);
    return;
  }
  var channel = new BroadcastChannel(name);
  var answered = false;
  var decided = false;
  channel.onmessage = function (message) {
    if (message.data === 'here') answered = true;
    else if (message.data === 'anyone' && decided && curbsideSaves.mine) channel.postMessage('here');
  };
  channel.postMessage('anyone');
  setTimeout(function () {
    decided = true;
    done(!answered);
  }, 400);
}

function curbsideShowNotice() {
  Module['curbsideNotice']('Open in another tab: this one does not save (close the other and reload)', true);
  console.error('curbside: the game is open in another tab; this tab does not save');
}

function curbsideCannotSave(error) {
  if (curbsideSaves.told) return;  // one line and one notice, not one each flush
  curbsideSaves.told = true;
  console.error('curbside: cannot keep the save in this browser (' + error + ')');
  Module['curbsideNotice']("Progress can't be saved in this browser mode");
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
  addRunDependency('curbside-tab');
  FS.syncfs(true, function (error) {
    if (error) curbsideCannotSave('cannot read the saves from IndexedDB: ' + error + '; starting without them');
    else curbsideWatchDatabase();
    removeRunDependency('curbside-saves');
  });
  curbsideClaimSaves(function (mine) {
    curbsideSaves.mine = mine;
    if (!mine) curbsideShowNotice();
    removeRunDependency('curbside-tab');
  });
});

// One copy at a time; flushes that come while one runs make one more.
Module['curbsideStoreSaves'] = function () {
  if (!curbsideSaves.mine) return;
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
Module['curbsideSavesKept'] = function () { return curbsideSaves.mine && !curbsideSaves.told; };
// True while a copy is under way (tests wait for it before a reload).
Module['curbsideSavingSaves'] = function () { return curbsideSaves.running; };
// False in a tab that found the saves held by another.
Module['curbsideOwnsSaves'] = function () { return curbsideSaves.mine; };
