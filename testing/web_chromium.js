// The browser of the page's tests: the Chromium that SPORTRESULTS_CHROMIUM names, or the first
// of chromium, chromium-browser and google-chrome on PATH, started headless with no network of
// its own, and with its sandbox unless the tests run as root, where it cannot start with it.
'use strict';

const fs = require('fs');
const path = require('path');

function findChromium() {
  if (process.env.SPORTRESULTS_CHROMIUM) return process.env.SPORTRESULTS_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (error) {
        // not in this folder
      }
    }
  }
  throw new Error('no Chromium found: set SPORTRESULTS_CHROMIUM or put chromium on PATH');
}

function launchChromium(chromium) {
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: findChromium(),
    chromiumSandbox: !root,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-quic'],
  });
}

module.exports = {findChromium, launchChromium};
