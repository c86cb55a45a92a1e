// The page's side of BrowserSensors.cpp: the device's orientation as the
// tilt the game steers by, the phone's vibration motor, and whether the
// player has a keyboard.
//
// The tilt is how far the screen is turned like a steering wheel, in
// degrees, positive clockwise. The browser gives the device's orientation
// against the ground in the device's own axes (x to the right and y up of
// the device held upright in portrait; beta turns about x, gamma about y);
// the screen's turn against the device (screen.orientation.angle: 90 or 270
// in landscape, either way round) says which axis runs across the screen.
// From both, the pull of gravity in the screen's plane gives the angle.
var curbsideSensors = { reading: Infinity, listening: false, asking: false, asked: false };

// The screen's turn like a wheel, from the device's orientation (degrees).
function curbsideTiltOf(beta, gamma, screenAngle) {
  if (typeof beta !== 'number' || typeof gamma !== 'number') return NaN;
  var b = beta * Math.PI / 180;
  var g = gamma * Math.PI / 180;
  // Gravity in the device's axes (x right, y up in portrait, z out of the screen).
  var gx = Math.cos(b) * Math.sin(g);
  var gy = -Math.sin(b);
  // ... and in the screen's, turned by the screen's angle against the device.
  var a = (screenAngle || 0) * Math.PI / 180;
  var sx = gx * Math.cos(a) - gy * Math.sin(a);
  var sy = gx * Math.sin(a) + gy * Math.cos(a);
  if (sx === 0 && sy === 0) return NaN;  // lying flat: no way round to tell
  return Math.atan2(sx, -sy) * 180 / Math.PI;
}

function curbsideScreenAngle() {
  if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
  return typeof window.orientation === 'number' ? window.orientation : 0;
}

function curbsideListenTilt() {
  if (curbsideSensors.listening) return;
  curbsideSensors.listening = true;
  window.addEventListener('deviceorientation', function (event) {
    // A browser without the sensor sends one event with nothing in it: no reading.
    if (event.beta === null && event.gamma === null) return;
    curbsideSensors.reading = curbsideTiltOf(event.beta, event.gamma, curbsideScreenAngle());
  });
}

// Safari tells a page the orientation only after the player allows it, and
// asks only in answer to a tap.
function curbsideAskTilt() {
  if (!curbsideSensors.asking || curbsideSensors.asked) return;
  curbsideSensors.asked = true;
  window.removeEventListener('pointerup', curbsideAskTilt);
  DeviceOrientationEvent.requestPermission()
    .then(function (answer) { if (answer === 'granted') curbsideListenTilt(); })
    .catch(function () {});  // refused: the on-screen wheel steers
}

var curbsideAsksForTilt = typeof DeviceOrientationEvent !== 'undefined' &&
                          typeof DeviceOrientationEvent.requestPermission === 'function';
if (typeof DeviceOrientationEvent !== 'undefined' && !curbsideAsksForTilt) curbsideListenTilt();

// A phone or a tablet: a touch screen, and an orientation to read.
Module['curbsideHasTilt'] = function () {
  return typeof DeviceOrientationEvent !== 'undefined' && navigator.maxTouchPoints > 0;
};

Module['curbsideHasKeyboard'] = function () {
  return !(window.matchMedia && window.matchMedia('(pointer: coarse)').matches && !window.matchMedia('(pointer: fine)').matches);
};

// The newest reading since the last call (Infinity: none); `wanted` says
// the game steers by tilt, so a page that must ask asks at the next tap.
Module['curbsideTakeTilt'] = function (wanted) {
  if (wanted && curbsideAsksForTilt && !curbsideSensors.asking) {
    curbsideSensors.asking = true;
    window.addEventListener('pointerup', curbsideAskTilt);
  }
  var reading = curbsideSensors.reading;
  curbsideSensors.reading = Infinity;
  return reading;
};

Module['curbsideVibrate'] = function (ms) {
  if (navigator.vibrate) navigator.vibrate(ms);
};
