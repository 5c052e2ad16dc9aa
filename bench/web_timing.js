// The page's times in headless Chromium, from file://: the load (from the navigation's start to
// the end of its load event) and, for each program on its sample data, the report drawn after
// Run (from `sportresults.start` to the closing line's wait, with the terminal's rows shown and
// one frame painted). Prints one line per figure, "name ms": the median of RUNS, and the first
// load of a browser just started apart.
//   node web_timing.js NODE_MODULES PAGE EXAMPLES [RUNS]
'use strict';

const fs = require('fs');
const path = require('path');

const [nodeModules, pagePath, examples, runsText] = process.argv.slice(2);
const runs = Number(runsText || 21);
const {chromium} = require(path.resolve(nodeModules, 'playwright-core'));
const {launchChromium} = require(path.join(__dirname, '..', 'testing', 'web_chromium.js'));

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const samples = {
  triathlon: ['triatlon.be'],
  ninepins: ['eredm1.txt', 'eredm2.txt', 'eredm3.txt', 'eredm4.txt'],
};

(async () => {
  const browser = await launchChromium(chromium);
  const page = await browser.newPage();
  const url = 'file://' + path.resolve(pagePath);
  const loads = [];
  for (let run = 0; run < runs; ++run) {
    await page.goto(url);
    loads.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
  }
  console.log('first-load ' + loads[0].toFixed(1));
  console.log('load ' + median(loads).toFixed(1));
  for (const [program, names] of Object.entries(samples)) {
    const files = {};
    for (const name of names) files[name] = Array.from(fs.readFileSync(path.join(examples, program, name)));
    const times = [];
    for (let run = 0; run < runs; ++run) {
      times.push(await page.evaluate(async ([program, files]) => {
        const given = {};
        for (const [name, bytes] of Object.entries(files)) given[name] = new Uint8Array(bytes);
        const started = performance.now();
        const running = sportresults.start(program, given);
        await running.waiting();
        await new Promise((resolve) => requestAnimationFrame(() => resolve()));
        const drawn = performance.now() - started;
        running.type('\r');
        await running.ended;
        return drawn;
      }, [program, files]));
    }
    console.log(program + ' ' + median(times).toFixed(1));
  }
  await browser.close();
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
