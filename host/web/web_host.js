// The browser host's script half: the folder in memory that a run works in, the terminal's keys
// and the break, and the run's end. host.cc calls the methods of the object made here (as
// `Module.host`); the page and the tests reach the same object through its run methods. It
// needs no page: the tests of the runtime run it under Node.js as well.
//
// A run's host: createWebHost({files, columns, rows, write}) with
// - files: name -> Uint8Array, string (UTF-8), {bytes, readOnly: true} or {folder: true};
// - columns, rows: the terminal's size;
// - write(bytes): shows bytes on the terminal (a Uint8Array).
'use strict';

(function (global) {
  const Terminal = 3;        // the terminal's handle; the folder's files are numbered from 4
  const Missing = -1;        // the codes of a refused open (host.cc turns them into errno values)
  const Folder = -2;
  const ReadOnly = -3;
  const Ready = 0;           // the results of a wait for a key
  const TimedOut = 1;
  const Break = 2;
  const BreakKey = 0x03;
  // The status of a run that the runtime's abort stopped (neither its end nor a stack overflow),
  // as a shell gives a process that SIGABRT ended.
  const AbortStatus = 134;

  const utf8 = new TextEncoder();
  const names = new TextDecoder('utf-8');

  function entryOf(value) {
    if (value instanceof Uint8Array) return {bytes: value.slice(), readOnly: false, folder: false};
    if (typeof value === 'string') return {bytes: utf8.encode(value), readOnly: false, folder: false};
    if (value && value.folder) return {bytes: new Uint8Array(0), readOnly: false, folder: true};
    if (value && value.bytes !== undefined) {
      const bytes = typeof value.bytes === 'string' ? utf8.encode(value.bytes) : value.bytes.slice();
      return {bytes, readOnly: !!value.readOnly, folder: false};
    }
    throw new TypeError('a file is given as bytes, a string, {bytes, readOnly} or {folder: true}');
  }

  function joined(chunks, length) {
    const all = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      all.set(chunk, at);
      at += chunk.length;
    }
    return all;
  }

  // A terminal's line discipline outside the program's modes: CR before every LF.
  function withCarriageReturns(bytes) {
    let lineFeeds = 0;
    for (const byte of bytes) if (byte === 0x0a) ++lineFeeds;
    if (lineFeeds === 0) return bytes;
    const out = new Uint8Array(bytes.length + lineFeeds);
    let at = 0;
    for (const byte of bytes) {
      if (byte === 0x0a) out[at++] = 0x0d;
      out[at++] = byte;
    }
    return out;
  }

  function createWebHost(options) {
    const folder = new Map();
    for (const [name, value] of Object.entries(options.files || {})) folder.set(name, entryOf(value));
    const handles = new Map();
    let nextHandle = 4;

    const keys = [];             // bytes typed and not yet read
    let breakFlag = false;
    let keyWaiter = null;        // the pending wait's resolve, and its timer
    let keyTimer = null;
    let waitingNow = false;      // the program waits for a key, without a time limit
    let waitingPromises = [];
    let ended = false;
    const output = [];
    let outputLength = 0;
    let overflowReport = new Uint8Array(0);
    let overflowStatus = 202;

    function show(bytes) {
      if (bytes.length === 0) return;
      output.push(bytes);
      outputLength += bytes.length;
      options.write(bytes);
    }

    function settleWaiting(value) {
      const promises = waitingPromises;
      waitingPromises = [];
      for (const resolve of promises) resolve(value);
    }

    function wakeKeyWait(result) {
      if (!keyWaiter) return;
      const resolve = keyWaiter;
      keyWaiter = null;
      if (keyTimer !== null) clearTimeout(keyTimer);
      keyTimer = null;
      waitingNow = false;
      resolve(result);
    }

    return {
      // --- The calls of host.cc ---------------------------------------------------------------
      open(nameBytes, forWriting) {
        const name = names.decode(nameBytes);
        let entry = folder.get(name);
        if (entry && entry.folder) return Folder;
        if (!forWriting) {
          if (!entry) return Missing;
        } else {
          if (entry && entry.readOnly) return ReadOnly;
          // A file the run has open for reading is no result file.
          for (const open of handles.values()) if (open.entry === entry && !open.writing) return ReadOnly;
          entry = {bytes: new Uint8Array(0), readOnly: false, folder: false};
          folder.set(name, entry);
        }
        const handle = nextHandle++;
        handles.set(handle, {entry, position: 0, writing: forWriting});
        return handle;
      },
      read(handle, capacity) {
        if (handle === 0 || handle === Terminal) return Uint8Array.from(keys.splice(0, capacity));
        const open = handles.get(handle);
        if (!open || open.writing) return null;
        const bytes = open.entry.bytes.subarray(open.position, open.position + capacity);
        open.position += bytes.length;
        return bytes;
      },
      write(handle, bytes) {
        if (handle === 1 || handle === 2) {
          show(withCarriageReturns(bytes));
          return true;
        }
        if (handle === Terminal) {
          show(bytes);
          return true;
        }
        const open = handles.get(handle);
        if (!open || !open.writing) return false;
        open.entry.bytes = joined([open.entry.bytes, bytes], open.entry.bytes.length + bytes.length);
        return true;
      },
      close(handle) {
        return handles.delete(handle);
      },
      columns() { return options.columns; },
      rows() { return options.rows; },
      setProgramModes() {},
      discardTypeAhead() { keys.length = 0; },
      breakPending() { return breakFlag; },
      clearBreak() { breakFlag = false; },
      setOverflowReport(bytes, status) {
        overflowReport = bytes;
        overflowStatus = status;
      },
      // The report of a stack overflow on standard output, and its status.
      stackOverflow() {
        show(withCarriageReturns(overflowReport));
        return overflowStatus;
      },
      waitForKey(timeoutMs) {
        if (breakFlag) return Promise.resolve(Break);
        if (keys.length > 0) return Promise.resolve(Ready);
        return new Promise((resolve) => {
          keyWaiter = resolve;
          if (timeoutMs >= 0) {
            keyTimer = setTimeout(() => wakeKeyWait(TimedOut), timeoutMs);
          } else {
            waitingNow = true;
            settleWaiting(true);
          }
        });
      },

      // --- The run, for the page and the tests ------------------------------------------------
      // Keys as typed: UTF-8 bytes; Ctrl-C is the break at once, and drops the keys before it
      // as a terminal does.
      type(text) {
        for (const byte of utf8.encode(text)) {
          if (byte === BreakKey) {
            keys.length = 0;
            breakFlag = true;
          } else {
            keys.push(byte);
          }
        }
        waitingNow = false;
        wakeKeyWait(breakFlag ? Break : Ready);
      },
      waiting() {
        if (ended) return Promise.resolve(false);
        if (waitingNow) return Promise.resolve(true);
        return new Promise((resolve) => waitingPromises.push(resolve));
      },
      // Every byte written to the terminal so far.
      output() { return joined(output, outputLength); },
      // The folder's files, in the forms that createWebHost takes.
      files() {
        const files = {};
        for (const [name, entry] of folder) {
          if (entry.folder) files[name] = {folder: true};
          else if (entry.readOnly) files[name] = {bytes: entry.bytes.slice(), readOnly: true};
          else files[name] = entry.bytes.slice();
        }
        return files;
      },
      finish() {
        ended = true;
        wakeKeyWait(Break);
        settleWaiting(false);
      },
    };
  }

  // Runs the program that `factory` makes (a module of the web build) on `host` to its end: a
  // promise of its exit status. The runtime's end throws its status out of the program, and is
  // caught here; so is the abort of anything else that stops the program, which ends it with
  // AbortStatus, so that nothing reaches the page as an error of its own.
  async function runProgram(factory, host) {
    let instance;
    try {
      instance = await factory({
        host,
        print() {},
        printErr() {},
        quit(status, thrown) { throw thrown; },
      });
      return await instance.ccall('main', 'number', ['number', 'number'], [0, 0], {async: true});
    } catch (thrown) {
      if (thrown && thrown.name === 'ExitStatus') return thrown.status;
      return AbortStatus;
    }
  }

  global.createWebHost = createWebHost;
  global.runProgram = runProgram;
  if (typeof module === 'object' && module.exports) module.exports = {createWebHost, runProgram};
})(typeof globalThis === 'object' ? globalThis : this);
