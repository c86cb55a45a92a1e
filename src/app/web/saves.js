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
var curbsideSaves = { running: false, again: false, mine: true };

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
  var notice = document.getElementById('notice');
  if (notice) notice.style.display = '';
  console.error('curbside: the game is open in another tab; this tab does not save');
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('curbside-saves');
  addRunDependency('curbside-tab');
  FS.syncfs(true, function (error) {
    if (error) console.error('curbside: cannot read the saves from IndexedDB (' + error + '); starting without them');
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
// False in a tab that found the saves held by another.
Module['curbsideOwnsSaves'] = function () { return curbsideSaves.mine; };
