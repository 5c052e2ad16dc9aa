// Runs cases on the page in headless Chromium, through the page's own script interface
// (`sportresults`), and leaves what each run showed and left beside the case, for
// web_e2e_test.cc to compare with the Linux programs:
//   node web_page_driver.js NODE_MODULES PAGE CASES
// CASES holds one folder per case: `program`, `size` ("80 25"), `steps` (one a line: `wait`,
// `pause MS`, or `type` and the keys' bytes in hexadecimal) and `input/`, the folder of the run
// (a subfolder is a folder of the page's folder, a file without write permission a read-only
// one). The run leaves `page/`: `rows` (one a line), `cursor` ("row column"), `status`, `output`
// (every byte written to the terminal) and `files/`.
// The browser is the one web_chromium.js finds.
'use strict';

const fs = require('fs');
const path = require('path');

const [nodeModules, pagePath, casesPath] = process.argv.slice(2);
const {chromium} = require(path.resolve(nodeModules, 'playwright-core'));
const {launchChromium} = require('./web_chromium.js');
const CaseTimeoutMs = 30000;

function readCase(folder) {
  const read = (name) => fs.readFileSync(path.join(folder, name), 'utf8').trim();
  const [columns, rows] = read('size').split(/\s+/).map(Number);
  const steps = read('steps').split('\n').filter(Boolean).map((line) => {
    const [kind, argument] = line.split(' ');
    if (kind === 'type') return {kind, bytes: Array.from(Buffer.from(argument || '', 'hex'))};
    if (kind === 'pause') return {kind, ms: Number(argument)};
    return {kind};
  });
  const files = {};
  const input = path.join(folder, 'input');
  for (const name of fs.readdirSync(input)) {
    const file = path.join(input, name);
    const info = fs.statSync(file);
    if (info.isDirectory()) files[name] = {folder: true};
    else if ((info.mode & 0o222) === 0) files[name] = {bytes: Array.from(fs.readFileSync(file)), readOnly: true};
    else files[name] = {bytes: Array.from(fs.readFileSync(file))};
  }
  return {program: read('program'), columns, rows, steps, files};
}

// In the page: one run of the case, to its end.
async function runInPage(c) {
  const files = {};
  for (const [name, file] of Object.entries(c.files)) {
    if (file.folder) files[name] = {folder: true};
    else if (file.readOnly) files[name] = {bytes: new Uint8Array(file.bytes), readOnly: true};
    else files[name] = new Uint8Array(file.bytes);
  }
  sportresults.resize(c.columns, c.rows);
  const run = sportresults.start(c.program, files);
  for (const step of c.steps) {
    if (step.kind === 'wait') await run.waiting();
    else if (step.kind === 'pause') await new Promise((resolve) => setTimeout(resolve, step.ms));
    else run.type(new TextDecoder().decode(new Uint8Array(step.bytes)));
  }
  const ended = await run.ended;
  const left = {};
  for (const [name, file] of Object.entries(ended.files)) {
    if (file.folder) left[name] = {folder: true};
    else left[name] = {bytes: Array.from(file.bytes || file)};
  }
  return {status: ended.status, rows: run.rows(), cursor: run.cursor(),
          output: Array.from(run.output()), files: left};
}

function writeOutcome(folder, outcome, errors) {
  const out = path.join(folder, 'page');
  fs.rmSync(out, {recursive: true, force: true});
  fs.mkdirSync(path.join(out, 'files'), {recursive: true});
  fs.writeFileSync(path.join(out, 'errors'), errors.join('\n'));
  if (!outcome) return;
  fs.writeFileSync(path.join(out, 'rows'), outcome.rows.join('\n') + '\n');
  fs.writeFileSync(path.join(out, 'cursor'), outcome.cursor.row + ' ' + outcome.cursor.column);
  fs.writeFileSync(path.join(out, 'status'), String(outcome.status));
  fs.writeFileSync(path.join(out, 'output'), Buffer.from(outcome.output));
  for (const [name, file] of Object.entries(outcome.files)) {
    const target = path.join(out, 'files', name);
    if (file.folder) fs.mkdirSync(target);
    else fs.writeFileSync(target, Buffer.from(file.bytes));
  }
}

(async () => {
  const browser = await launchChromium(chromium);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push('page error: ' + error.message));
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith('file:') && !url.startsWith('data:') && !url.startsWith('blob:'))
      errors.push('request: ' + url);
  });
  const loadStart = Date.now();
  await page.goto('file://' + path.resolve(pagePath));
  if (process.env.TIMING) console.error('load', Date.now() - loadStart);
  for (const name of fs.readdirSync(casesPath).sort()) {
    const folder = path.join(casesPath, name);
    const c = readCase(folder);
    const startedAt = Date.now();
    errors.length = 0;
    let outcome = null;
    let timer = null;
    try {
      outcome = await Promise.race([
        page.evaluate(runInPage, c),
        new Promise((resolve, reject) => {
          timer = setTimeout(() => reject(new Error('no end within ' + CaseTimeoutMs + ' ms')),
                             CaseTimeoutMs);
        }),
      ]);
    } catch (error) {
      errors.push(error.message);
      // A run that never ended leaves the page unusable: a fresh one for the next case.
      await page.goto('file://' + path.resolve(pagePath));
    }
    clearTimeout(timer);
    writeOutcome(folder, outcome, errors);
    if (process.env.TIMING) console.error(name, Date.now() - startedAt);
  }
  await browser.close();
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
