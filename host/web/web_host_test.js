// The browser host's script half under Node.js: its folder, its terminal's keys and the break,
// and a run that overflows its stack (the module that SPORTRESULTS_STACK_OVERFLOW names, built
// from testing/stack_overflow.cc by the web build).
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const {createWebHost, runProgram} = require('./web_host.js');

const bytes = (text) => new TextEncoder().encode(text);
const text = (data) => new TextDecoder().decode(data);
const Terminal = 3;

function hostOf(files) {
  const shown = [];
  const host = createWebHost({files, columns: 80, rows: 25, write: (data) => shown.push(text(data))});
  return {host, shown};
}

test('opens refuse as the folder says', () => {
  const {host} = hostOf({
    'in.txt': 'abc',
    'sub': {folder: true},
    'kept.ki': {bytes: bytes('kept'), readOnly: true},
  });
  const cases = [
    // name, for writing, what the open gives (a handle is >= 4)
    ['missing.txt', false, -1],
    ['sub', false, -2],
    ['sub', true, -2],
    ['kept.ki', true, -3],
  ];
  for (const [name, forWriting, expected] of cases) {
    assert.strictEqual(host.open(bytes(name), forWriting), expected, name + ' ' + forWriting);
  }
  const input = host.open(bytes('in.txt'), false);
  assert.ok(input >= 4, 'an existing file is read');
  assert.strictEqual(host.open(bytes('in.txt'), true), -3, 'a file open for reading is not written');
  assert.strictEqual(text(host.files()['in.txt']), 'abc');
  assert.ok(host.close(input));
  assert.ok(host.open(bytes('kept.ki'), false) >= 4, 'a read-only file is read');
  assert.deepStrictEqual(host.files()['kept.ki'], {bytes: bytes('kept'), readOnly: true});
});

test('reads give at most the capacity, then the end; writes replace the file', () => {
  const {host} = hostOf({'in.txt': 'abcdef', 'out.ki': 'old contents'});
  const input = host.open(bytes('in.txt'), false);
  assert.strictEqual(text(host.read(input, 4)), 'abcd');
  assert.strictEqual(text(host.read(input, 4)), 'ef');
  assert.strictEqual(host.read(input, 4).length, 0);
  assert.strictEqual(host.write(input, bytes('x')), false, 'no write to a file open for reading');
  const output = host.open(bytes('out.ki'), true);
  assert.strictEqual(text(host.files()['out.ki']), '', 'emptied at the open');
  assert.ok(host.write(output, bytes('one\r\n')) && host.write(output, bytes('two\r\n')));
  assert.ok(host.close(output));
  assert.strictEqual(host.close(output), false, 'closed once');
  assert.strictEqual(text(host.files()['out.ki']), 'one\r\ntwo\r\n');
  assert.strictEqual(host.read(99, 1), null);
});

test('the standard streams get a CR before each LF, the terminal its bytes as written', () => {
  const {host, shown} = hostOf({});
  host.write(1, bytes('a\nb\r\n'));
  host.write(2, bytes('c\n'));
  host.write(Terminal, bytes('d\n'));
  assert.deepStrictEqual(shown, ['a\r\nb\r\r\n', 'c\r\n', 'd\n']);
  assert.strictEqual(text(host.output()), 'a\r\nb\r\r\nc\r\nd\n');
});

test('Ctrl-C is the break at once and drops the keys typed before it', async () => {
  const {host} = hostOf({});
  host.type('ab\x03cd');
  assert.ok(host.breakPending());
  assert.strictEqual(await host.waitForKey(-1), 2, 'a wait with the break pending ends at once');
  assert.strictEqual(text(host.read(Terminal, 10)), 'cd');
  host.clearBreak();
  assert.strictEqual(host.breakPending(), false);
});

test('waiting() tells the untimed waits for a key, not the timed ones', async () => {
  const {host} = hostOf({});
  let waits = null;
  host.waiting().then((value) => { waits = value; });
  assert.strictEqual(await host.waitForKey(20), 1, 'the timed wait runs out');
  assert.strictEqual(waits, null, 'a timed wait is no wait for a key');
  const wait = host.waitForKey(-1);
  assert.strictEqual(await host.waiting(), true);
  assert.strictEqual(await host.waiting(), true, 'asked while it waits: at once');
  host.type('\r');
  assert.strictEqual(await wait, 0);
  const next = host.waiting();
  host.finish();
  assert.strictEqual(await next, false, 'the run ended first');
});

test('a stack overflow ends the run with the report of 202 and nothing thrown', async (t) => {
  const modulePath = process.env.SPORTRESULTS_STACK_OVERFLOW;
  if (!modulePath) return t.skip('SPORTRESULTS_STACK_OVERFLOW names no module');
  const unhandled = [];
  const note = (error) => unhandled.push(error);
  process.on('unhandledRejection', note);
  process.on('uncaughtException', note);
  const {host} = hostOf({});
  const status = await runProgram(require(modulePath), host);
  await new Promise((resolve) => setTimeout(resolve, 50));
  process.off('unhandledRejection', note);
  process.off('uncaughtException', note);
  assert.strictEqual(status, 202);
  assert.strictEqual(text(host.output()), 'Runtime error 202 at FFFF:FFFF.\r\r\n');
  assert.deepStrictEqual(unhandled, []);
});
