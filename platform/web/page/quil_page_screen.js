  // ---- The picture ----

  // The full-screen canvas's size in device pixels.
  function screenPixels() {
    const ratio = window.devicePixelRatio || 1;
    return {width: Math.round(window.innerWidth * ratio), height: Math.round(window.innerHeight * ratio)};
  }

  // The program answers by choosing the desktop's pixel size again, placing
  // its window anew and showing its page scaled to the new size.
  window.addEventListener('resize', () => {
    if (!events.some((event) => event[0] === kEventScreenResized))
      events.push([kEventScreenResized, 0, 0, 0]);
  });

  // ---- The desktop: its pixel size, the window's place, the end ----

  // Each desktop pixel is scale CSS pixels: the window and its boxes are
  // drawn at that size, as the desktop build draws them at its scale.
  function setDesktopScale(scale) {
    const desktop = byId('quil-desktop');
    desktop.style.zoom = scale;
    desktop.style.width = window.innerWidth / scale + 'px';
    desktop.style.height = window.innerHeight / scale + 'px';
  }
  window.addEventListener('resize', () => {
    const scale = Number(byId('quil-desktop').style.zoom) || 1;
    setDesktopScale(scale);
  });
