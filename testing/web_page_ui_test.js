// The page as a person uses it, in headless Chromium from file://: files given through the file
// chooser, Run pressed, Enter typed into the terminal; the result files offered for download
// must be those the Linux program writes from the same inputs, and the saved screen the
// terminal's rows. Also: the English switch, and that no request leaves the page.
// Environment: SPORTRESULTS_PAGE, SPORTRESULTS_NODE_MODULES, TRIATHLON_PROGRAM (the Linux
// program) and TRIATHLON_EXAMPLES (its sample folder); Chromium as web_chromium.js finds it.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const {chromium} = require(path.resolve(process.env.SPORTRESULTS_NODE_MODULES, 'playwright-core'));
const {launchChromium} = require('./web_chromium.js');

const examples = process.env.TRIATHLON_EXAMPLES;

// The result files of the Linux program on the sample, run without a terminal.
function linuxResults() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web-ui-'));
  fs.copyFileSync(path.join(examples, 'triatlon.be'), path.join(folder, 'triatlon.be'));
  childProcess.execFileSync('setsid', ['-w', process.env.TRIATHLON_PROGRAM],
                            {cwd: folder, input: '\n', env: {LANG: 'C.UTF-8', PATH: '/usr/bin:/bin'}});
  const results = {};
  for (const name of ['triatlon.ki', 'reszer.ki']) results[name] = fs.readFileSync(path.join(folder, name));
  fs.rmSync(folder, {recursive: true});
  return results;
}

test('the page runs the chosen files and offers the result files and the screen', async () => {
  const browser = await launchChromium(chromium);
  try {
    const context = await browser.newContext({acceptDownloads: true});
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push('page error: ' + error.message));
    page.on('request', (request) => {
      if (!/^(file|data|blob):/.test(request.url())) problems.push('request: ' + request.url());
    });
    await page.goto('file://' + path.resolve(process.env.SPORTRESULTS_PAGE));
    assert.match(await page.textContent('h1'), /Versenyeredmények/);

    await page.setInputFiles('#choose', path.join(examples, 'triatlon.be'));
    await page.waitForFunction(() => document.getElementById('chosen').textContent.includes('triatlon.be'));
    await page.click('#run');
    await page.waitForFunction(() => window.sportresults && document.querySelector('.xterm-rows') &&
        document.querySelector('.xterm-rows').textContent.includes('reszer.ki fileba'));
    await page.click('#terminal');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#downloads a');
    assert.match(await page.textContent('#outcome'), /kilépési kód: 0/);

    const expected = linuxResults();
    const links = await page.$$eval('#downloads a', (anchors) => anchors.map((a) => a.download));
    assert.deepStrictEqual(links.sort(), Object.keys(expected).sort());
    for (const name of links) {
      const [download] = await Promise.all([page.waitForEvent('download'),
                                            page.click(`#downloads a[download="${name}"]`)]);
      const bytes = fs.readFileSync(await download.path());
      assert.deepStrictEqual(bytes, expected[name], name);
    }

    const [screen] = await Promise.all([page.waitForEvent('download'), page.click('#save-screen')]);
    assert.strictEqual(screen.suggestedFilename(), 'kepernyo.txt');
    const saved = fs.readFileSync(await screen.path(), 'utf8').split('\r\n');
    assert.strictEqual(saved[0], '1. helyezett: Versenyző B');
    assert.strictEqual(saved[8], 'A reszer.ki fileba a reszeredmenyek kiirasa befejezodott.');

    await page.click('#language');
    assert.match(await page.textContent('h1'), /Sports results/);
    assert.strictEqual(await page.textContent('#run'), 'Run');
    assert.deepStrictEqual(problems, []);
  } finally {
    await browser.close();
  }
});
