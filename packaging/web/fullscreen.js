// "Vollbild": the game alone on the whole screen, where the browser has the Fullscreen API (not
// on an iPhone: there the installed app is).
"use strict";

async function enterFullscreen() {
  try {
    await document.getElementById("stage").requestFullscreen({ navigationUI: "hide" });
  } catch {
    return;
  }
  canvas.focus();
  // A phone turns the game sideways where the browser lets a page choose.
  if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(() => {});
}

const fullscreenControl = document.getElementById("fullscreen");
fullscreenControl.hidden = !(document.fullscreenEnabled && document.getElementById("stage").requestFullscreen);
fullscreenControl.addEventListener("click", enterFullscreen);
