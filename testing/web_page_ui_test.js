// The page as a person uses it, in headless Chromium from file://: files given through the file
// chooser, Run pressed, Enter typed into the terminal; the result files offered for download
// must be those the Linux program writes from the same inputs, and the saved screen the
// terminal's rows. Also: the English switch, that no request leaves the page, and a folder
// chosen with the browser's folder picker (a stand-in for it: the picker needs a person), whose
// result files the page writes back beside the inputs.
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

// The browser's folder picker, stood in for by a folder in the page's memory with the same calls
// (entries, getFile, getFileHandle, createWritable), put in before the page's script runs.
function standInFolderPicker(files) {
  const folder = new Map(Object.entries(files).map(([name, bytes]) => [name, new Uint8Array(bytes)]));
  window.chosenFolder = folder;
  const fileHandle = (name) => ({
    kind: 'file',
    name,
    async getFile() { return new Blob([folder.get(name)]); },
    async createWritable() {
      const parts = [];
      return {
        async write(data) { parts.push(new Uint8Array(data)); },
        async close() { folder.set(name, new Uint8Array(await new Blob(parts).arrayBuffer())); },
      };
    },
  });
  window.showDirectoryPicker = async () => ({
    kind: 'directory',
    name: 'verseny',
    async *entries() { for (const name of folder.keys()) yield [name, fileHandle(name)]; },
    async getFileHandle(name, options) {
      if (!folder.has(name)) {
        if (!options || !options.create) throw new Error('no such file');
        folder.set(name, new Uint8Array(0));
      }
      return fileHandle(name);
    },
  });
}

test('a folder chosen in the page gets the result files beside its inputs', async () => {
  const browser = await launchChromium(chromium);
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push('page error: ' + error.message));
    const input = Array.from(fs.readFileSync(path.join(examples, 'triatlon.be')));
    await page.addInitScript(standInFolderPicker, {'triatlon.be': input, 'other.txt': [1, 2]});
    await page.goto('file://' + path.resolve(process.env.SPORTRESULTS_PAGE));
    await page.click('#choose-folder');
    await page.waitForFunction(() => document.getElementById('chosen').textContent.includes('verseny'));
    await page.click('#run');
    await page.waitForFunction(() =>
        document.querySelector('.xterm-rows').textContent.includes('reszer.ki fileba'));
    await page.click('#terminal');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('outcome').textContent.includes('mappába'));
    const folder = await page.evaluate(() => {
      const files = {};
      for (const [name, bytes] of window.chosenFolder) files[name] = Array.from(bytes);
      return files;
    });
    const expected = linuxResults();
    assert.deepStrictEqual(Object.keys(folder).sort(),
                           ['other.txt', 'reszer.ki', 'triatlon.be', 'triatlon.ki']);
    for (const name of Object.keys(expected)) {
      assert.deepStrictEqual(Buffer.from(folder[name]), expected[name], name);
    }
    assert.deepStrictEqual(folder['triatlon.be'], input, 'the input is left as it was');
    assert.deepStrictEqual(problems, []);
  } finally {
    await browser.close();
  }
});

// The program that overflows its stack (testing/stack_overflow.cc, built by the web build as the
// module SPORTRESULTS_STACK_OVERFLOW), run in the page on the page's host: the browser's own stack
// limits must leave the stack check the first to see it.
test('a stack overflow in the browser ends with the report of 202 and no page error', async (t) => {
  const modulePath = process.env.SPORTRESULTS_STACK_OVERFLOW;
  if (!modulePath) return t.skip('SPORTRESULTS_STACK_OVERFLOW names no module');
  const browser = await launchChromium(chromium);
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push('page error: ' + error.message));
    await page.goto('file://' + path.resolve(process.env.SPORTRESULTS_PAGE));
    await page.addScriptTag({content: fs.readFileSync(modulePath, 'utf8')});
    const outcome = await page.evaluate(async () => {
      const host = createWebHost({files: {}, columns: 80, rows: 25, write() {}});
      const status = await runProgram(createStackOverflow, host);
      return {status, output: new TextDecoder().decode(host.output())};
    });
    await new Promise((resolve) => setTimeout(resolve, 100));
    assert.deepStrictEqual(outcome, {status: 202, output: 'Runtime error 202 at FFFF:FFFF.\r\r\n'});
    assert.deepStrictEqual(problems, []);
  } finally {
    await browser.close();
  }
});
