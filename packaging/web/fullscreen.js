// "Vollbild": the game alone on the whole screen. The page shows the control where the browser
// has the Fullscreen API (index.html).
"use strict";

async function enterFullscreen() {
  try {
    await document.getElementById("stage").requestFullscreen({ navigationUI: "hide" });
  } catch {
    return;
  }
  canvas.focus();
  // A phone turns the game sideways where the browser lets a page choose.
  if (screen.orientation && screen.orientation.lock)
    screen.orientation.lock("landscape").catch(() => {});
}

document.getElementById("fullscreen").addEventListener("click", enterFullscreen);
