// Puts the page together as one HTML file: the page's template with the terminal widget's style
// and script, the browser host's script half, both programs (each a script with its WebAssembly
// inside) and the page's own style and script written into it, and the widget's licence in a
// comment at its top. Run while building (cmake/web.cmake):
//   node assemble_page.js OUT TEMPLATE VERSION XTERM_DIR PAGE_CSS HOST_JS TRIATHLON_JS
//        NINEPINS_JS PAGE_JS
'use strict';

const fs = require('fs');
const path = require('path');

const [out, template, version, xtermDir, pageCss, hostJs, triathlonJs, ninepinsJs, pageJs] =
    process.argv.slice(2);
const read = (file) => fs.readFileSync(file, 'utf8');

// A script or style inside the page must not close its element early.
function inline(text, file) {
  if (/<\/(script|style)/i.test(text)) throw new Error(file + ' holds a closing tag');
  return text.replace(/\s+$/, '');
}

const xterm = JSON.parse(read(path.join(xtermDir, 'package.json')));
const licence = read(path.join(xtermDir, 'LICENSE')).replace(/--/g, '- -').replace(/\s+$/, '');
const parts = {
  VERSION: version,
  XTERM_VERSION: xterm.version,
  XTERM_LICENSE: licence.split('\n').map((line) => (line ? '  ' + line : '')).join('\n'),
  XTERM_CSS: inline(read(path.join(xtermDir, 'css', 'xterm.css')), 'xterm.css'),
  PAGE_CSS: inline(read(pageCss), pageCss),
  XTERM_JS: inline(read(path.join(xtermDir, 'lib', 'xterm.js')), 'xterm.js')
                .replace(/\n\/\/# sourceMappingURL=\S*$/, ''),
  WEB_HOST_JS: inline(read(hostJs), hostJs),
  TRIATHLON_JS: inline(read(triathlonJs), triathlonJs),
  NINEPINS_JS: inline(read(ninepinsJs), ninepinsJs),
  PAGE_JS: inline(read(pageJs), pageJs),
};
let page = read(template);
for (const [name, text] of Object.entries(parts)) page = page.split('@@' + name + '@@').join(text);
if (/@@[A-Z_]+@@/.test(page)) throw new Error('a part of the page is missing');
fs.writeFileSync(out, page);
