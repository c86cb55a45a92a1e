// The page's own version of emscripten's emscripten_get_device_pixel_ratio,
// through which SDL sizes the canvas's drawing buffer. A phone's screen has
// up to 3 or 4 pixels a CSS pixel; drawn at all of them, a software GPU (and
// a phone's own) spends four times the work of 2 on a picture the eye
// barely tells apart, and the game's frame time, which sets how fast its
// clock may run, suffers. Above 2 the buffer stays at 2 and the browser
// scales it up; the game's graphics quality scales its 3D view from there.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2.0);
  },
});
