// The page: the two programs, the user's files, the terminal widget, and the one script
// interface `sportresults` that the buttons and the tests both use. Nothing here asks for
// anything over the network: the programs, the widget and this script are all in the page.
'use strict';

(function () {
  const programs = {
    triathlon: {
      create: () => createTriathlon,
      inputs: ['triatlon.be'],
      results: ['triatlon.ki', 'reszer.ki'],
    },
    ninepins: {
      create: () => createNinepins,
      inputs: ['eredm1.txt', 'eredm2.txt', 'eredm3.txt', 'eredm4.txt'],
      results: [],
    },
  };

  let columns = 80;
  let rows = 25;
  let current = null;  // the run going on, until it has ended

  const terminalElement = document.getElementById('terminal');
  const terminal = new Terminal({
    cols: columns,
    rows: rows,
    scrollback: 0,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: 15,
    cursorBlink: true,
  });
  terminal.open(terminalElement);

  // The terminal keeps its columns on a narrow screen (a tablet, a phone): its letters get
  // smaller instead, down to a size still read.
  function fitLetters() {
    const width = Math.max(200, document.documentElement.clientWidth - 48);
    const size = Math.max(7, Math.min(15, Math.floor(width / (terminal.cols * 0.62))));
    if (terminal.options.fontSize !== size) terminal.options.fontSize = size;
  }
  window.addEventListener('resize', fitLetters);
  fitLetters();

  // What the widget has taken is parsed later: every write is counted, and the run's promises
  // resolve only once the widget has shown all that was written before.
  let writesPending = 0;
  let shownWaiters = [];
  function writeToTerminal(bytes) {
    ++writesPending;
    terminal.write(bytes, () => {
      if (--writesPending > 0) return;
      const waiters = shownWaiters;
      shownWaiters = [];
      for (const resolve of waiters) resolve();
    });
  }
  function allShown() {
    if (writesPending === 0) return Promise.resolve();
    return new Promise((resolve) => shownWaiters.push(resolve));
  }

  function screenRows() {
    const buffer = terminal.buffer.active;
    const lines = [];
    for (let row = 0; row < terminal.rows; ++row) {
      const line = buffer.getLine(buffer.baseY + row);
      lines.push(line ? line.translateToString(true).replace(/ +$/, '') : '');
    }
    return lines;
  }

  const sportresults = {
    // Starts `program` in a folder of exactly `files` on a cleared terminal; a run.
    start(program, files) {
      if (!programs[program]) throw new Error('no such program: ' + program);
      if (current) throw new Error('a run is going on');
      terminal.reset();
      terminal.focus();
      const host = createWebHost({files, columns, rows, write: writeToTerminal});
      const run = {
        type(keys) { host.type(keys); },
        rows: screenRows,
        cursor() {
          const buffer = terminal.buffer.active;
          return {row: buffer.cursorY, column: buffer.cursorX};
        },
        output() { return host.output(); },
        waiting() { return host.waiting().then((waits) => allShown().then(() => waits)); },
        ended: null,
      };
      current = run;
      run.ended = runProgram(programs[program].create(), host).then(async (status) => {
        host.finish();
        await allShown();
        if (current === run) current = null;
        return {status, files: host.files()};
      });
      return run;
    },
    // The terminal's size for the runs that start from now on.
    resize(newColumns, newRows) {
      if (current) throw new Error('a run is going on');
      columns = newColumns;
      rows = newRows;
      terminal.resize(columns, rows);
      fitLetters();
    },
  };
  window.sportresults = sportresults;

  terminal.onData((keys) => {
    if (current) current.type(keys);
  });

  // --- The page around the terminal --------------------------------------------------------

  const texts = {
    hu: {
      title: 'Versenyeredmények: triatlon és teke',
      program: 'Program',
      triathlon: 'Triatlon (triatlon.be)',
      ninepins: 'Kilencbábus teke (eredm1.txt … eredm4.txt)',
      files: 'Fájlok',
      choose: 'Fájlok kiválasztása…',
      chooseFolder: 'Mappa kiválasztása…',
      drop: 'vagy húzza ide a fájlokat',
      none: 'Még nincs fájl.',
      folder: 'Mappa: ',
      run: 'Futtatás',
      clear: 'Fájlok törlése',
      results: 'Eredményfájlok',
      saveScreen: 'A képernyő mentése',
      ended: 'A futás véget ért, kilépési kód: ',
      written: ' (a mappába írva)',
      notWritten: 'A mappába nem sikerült írni: ',
      busy: 'A program fut: a billentyűzet a terminálé (Enter a végén, Ctrl-C megszakít).',
      help: 'Súgó',
      language: 'English',
    },
    en: {
      title: 'Sports results: triathlon and nine-pins',
      program: 'Program',
      triathlon: 'Triathlon (triatlon.be)',
      ninepins: 'Nine-pins (eredm1.txt … eredm4.txt)',
      files: 'Files',
      choose: 'Choose files…',
      chooseFolder: 'Choose a folder…',
      drop: 'or drop the files here',
      none: 'No file yet.',
      folder: 'Folder: ',
      run: 'Run',
      clear: 'Clear the files',
      results: 'Result files',
      saveScreen: 'Save the screen',
      ended: 'The run has ended, exit status ',
      written: ' (written to the folder)',
      notWritten: 'Could not write to the folder: ',
      busy: 'The program runs: the keyboard is the terminal\u2019s (Enter at the end, Ctrl-C stops).',
      help: 'Help',
      language: 'Magyar',
    },
  };
  let language = 'hu';

  const element = (id) => document.getElementById(id);
  const chosen = new Map();  // name -> bytes or {folder: true}
  let folderHandle = null;

  function showLanguage() {
    const text = texts[language];
    document.documentElement.lang = language;
    for (const node of document.querySelectorAll('[data-text]')) {
      node.textContent = text[node.dataset.text];
    }
    for (const node of document.querySelectorAll('[data-language]')) {
      node.hidden = node.dataset.language !== language;
    }
    document.title = text.title;
    showChosen();
  }

  function showChosen() {
    const list = element('chosen');
    list.textContent = '';
    if (folderHandle) {
      const item = document.createElement('li');
      item.textContent = texts[language].folder + folderHandle.name;
      list.appendChild(item);
    }
    if (chosen.size === 0) {
      const item = document.createElement('li');
      item.textContent = texts[language].none;
      list.appendChild(item);
    }
    for (const [name, value] of chosen) {
      const item = document.createElement('li');
      item.textContent = value.folder ? name + '/' : name + ' (' + value.length + ' B)';
      list.appendChild(item);
    }
  }

  async function addFiles(fileList) {
    for (const file of fileList) {
      try {
        chosen.set(file.name, new Uint8Array(await file.arrayBuffer()));
      } catch (error) {
        // A folder dropped on the page, or a file that cannot be read: not given.
      }
    }
    showChosen();
  }

  function selectedProgram() {
    return document.querySelector('input[name=program]:checked').value;
  }

  // The program's own files from a folder the user picked: those the run may read or write.
  async function readFolder() {
    chosen.clear();
    const wanted = new Set(programs[selectedProgram()].inputs.concat(
        programs[selectedProgram()].results));
    for await (const [name, handle] of folderHandle.entries()) {
      if (!wanted.has(name)) continue;
      if (handle.kind === 'directory') chosen.set(name, {folder: true});
      else chosen.set(name, new Uint8Array(await (await handle.getFile()).arrayBuffer()));
    }
    showChosen();
  }

  function download(name, bytes, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: type || 'application/octet-stream'}));
    link.download = name;
    link.textContent = name;
    return link;
  }

  function sameBytes(a, b) {
    if (!(a instanceof Uint8Array) || !(b instanceof Uint8Array) || a.length !== b.length)
      return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  async function runFromThePage() {
    if (current) return;
    if (folderHandle) await readFolder();
    const given = {};
    for (const [name, value] of chosen) given[name] = value;
    const outcome = element('outcome');
    outcome.textContent = texts[language].busy;
    element('run').disabled = true;
    const run = sportresults.start(selectedProgram(), given);
    const {status, files} = await run.ended;
    element('run').disabled = false;
    outcome.textContent = texts[language].ended + status;
    const links = element('downloads');
    links.textContent = '';
    const changed = Object.keys(files).filter(
        (name) => files[name] instanceof Uint8Array && !sameBytes(files[name], chosen.get(name)));
    let folderNote = '';
    if (folderHandle && changed.length > 0) {
      try {
        for (const name of changed) {
          const writable = await (await folderHandle.getFileHandle(name, {create: true}))
              .createWritable();
          await writable.write(files[name]);
          await writable.close();
        }
        folderNote = texts[language].written;
      } catch (error) {
        folderNote = ' ' + texts[language].notWritten + error.message;
      }
    }
    for (const name of changed) {
      const item = document.createElement('li');
      item.appendChild(download(name, files[name]));
      links.appendChild(item);
      chosen.set(name, files[name]);
    }
    element('results').hidden = changed.length === 0;
    outcome.textContent += folderNote;
    showChosen();
  }

  element('choose').addEventListener('change', (event) => addFiles(event.target.files));
  element('run').addEventListener('click', runFromThePage);
  element('clear').addEventListener('click', () => {
    chosen.clear();
    folderHandle = null;
    element('choose').value = '';
    showChosen();
  });
  element('language').addEventListener('click', () => {
    language = language === 'hu' ? 'en' : 'hu';
    showLanguage();
  });
  element('save-screen').addEventListener('click', () => {
    const text = screenRows().join('\r\n').replace(/(\r\n)+$/, '') + '\r\n';
    download(language === 'hu' ? 'kepernyo.txt' : 'screen.txt',
             new TextEncoder().encode(text), 'text/plain;charset=utf-8').click();
  });
  if (typeof window.showDirectoryPicker === 'function') {
    const button = element('choose-folder');
    button.hidden = false;
    button.addEventListener('click', async () => {
      try {
        folderHandle = await window.showDirectoryPicker({mode: 'readwrite'});
        await readFolder();
      } catch (error) {
        // The user closed the picker.
      }
    });
  }
  const dropZone = document.body;
  dropZone.addEventListener('dragover', (event) => {
    event.preventDefault();
    element('files').classList.add('dropping');
  });
  dropZone.addEventListener('dragleave', () => element('files').classList.remove('dropping'));
  dropZone.addEventListener('drop', (event) => {
    event.preventDefault();
    element('files').classList.remove('dropping');
    addFiles(event.dataTransfer.files);
  });
  for (const radio of document.querySelectorAll('input[name=program]')) {
    radio.addEventListener('change', () => {
      if (folderHandle) readFolder();
    });
  }
  showLanguage();
})();
