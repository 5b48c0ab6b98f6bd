// The worksheet's web page in a real browser: exports the sample with
// quorvane-export, opens the page in headless Chromium and drives it through
// the DevTools protocol (over a pipe, no dependencies): keyboard choices in
// drop-downs, typing in free-writing fields, clicks on the buttons, then reads
// the score, the marks, the tab order and the printed form.
//
//   node html_worksheet_test.mjs QUORVANE_EXPORT SOURCE_DIR
//
// Exits 0 when every check passed, 1 on a failure, 77 (skipped) when no
// Chromium is installed.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const SKIP = 77;
const [exporter, sourceDir] = process.argv.slice(2);
if (!exporter || !sourceDir) {
  console.error('usage: node html_worksheet_test.mjs QUORVANE_EXPORT SOURCE_DIR');
  process.exit(2);
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

const chromiumPath = findChromium();
if (!chromiumPath) {
  console.log('chromium is not installed: browser test skipped (scripts/deps.sh installs it)');
  process.exit(SKIP);
}

const work = mkdtempSync(path.join(tmpdir(), 'qv_browser_'));
let browser = null;
let failures = 0;

function check(ok, what, detail) {
  if (ok) {
    console.log(`ok   ${what}`);
  } else {
    failures++;
    console.log(`FAIL ${what}${detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
  }
}

async function cleanUp() {
  if (browser && browser.exitCode === null && browser.signalCode === null) {
    // After Browser.close the browser is usually on its way out; wait for it.
    const exited = new Promise((resolve) => browser.once('exit', resolve));
    const waited = await Promise.race([exited.then(() => true), new Promise((r) => setTimeout(() => r(false), 5000))]);
    if (!waited) {
      browser.kill('SIGKILL');
      await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
    }
  }
  // Its helper processes may still write to the profile for a moment.
  rmSync(work, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
}

// --- The DevTools protocol over the pipe: fd 3 to the browser, fd 4 back;
// each message is JSON followed by a NUL byte.
class Protocol {
  constructor(child) {
    this.out = child.stdio[3];
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end = buffer.indexOf(0); end >= 0; end = buffer.indexOf(0)) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiting) return;
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
    } else {
      for (const listener of this.listeners) listener(message);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.out.write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) { this.listeners.push(listener); }
}

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`timed out: ${what}`)), ms); }),
  ]);
}

async function main() {
  // The sample without shuffling: hole k of every set has choice position k.
  const page = path.join(work, 'sample.html');
  const exported = spawnSync(exporter, [path.join(sourceDir, 'examples', 'sample.prj'), '--html', page,
                                        '--no-shuffle', '--print-number', '7'],
                             { cwd: sourceDir, encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  if (exported.status !== 0 || !existsSync(page)) {
    throw new Error(`quorvane-export failed (${exported.status}): ${exported.stderr}`);
  }
  const pageUrl = pathToFileURL(page).href;

  browser = spawn(chromiumPath, [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions', '--mute-audio', '--hide-scrollbars',
    `--user-data-dir=${path.join(work, 'profile')}`, '--remote-debugging-pipe', '--window-size=800,1280',
    'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let browserErrors = '';
  browser.stderr.on('data', (d) => { browserErrors += d; });
  browser.on('exit', (code) => {
    for (const { reject, method } of cdp.pending.values()) reject(new Error(`browser ended (${code}) during ${method}`));
  });
  const cdp = new Protocol(browser);

  // Attach to the blank page, watch every request, then open the worksheet.
  let targets;
  for (let i = 0; i < 100; i++) {
    targets = (await cdp.send('Target.getTargets')).targetInfos.filter((t) => t.type === 'page');
    if (targets.length) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  if (!targets.length) throw new Error('the browser opened no page');
  const { sessionId } = await cdp.send('Target.attachToTarget', { targetId: targets[0].targetId, flatten: true });
  const send = (method, params) => withTimeout(cdp.send(method, params, sessionId), 20000, method);
  const requests = [];
  const consoleErrors = [];
  let loaded = null;
  const loadedPromise = new Promise((resolve) => { loaded = resolve; });
  cdp.on((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Network.requestWillBeSent') requests.push(m.params.request.url);
    if (m.method === 'Runtime.exceptionThrown') consoleErrors.push(m.params.exceptionDetails.text);
    if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') consoleErrors.push(m.params.entry.text);
    if (m.method === 'Page.loadEventFired') loaded();
  });
  await send('Network.enable');
  await send('Page.enable');
  await send('Runtime.enable');
  await send('Log.enable');
  await send('Page.navigate', { url: pageUrl });
  await withTimeout(loadedPromise, 20000, 'page load');

  const evaluate = async (expression) => {
    const r = await send('Runtime.evaluate', { expression, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  };
  const key = async (name, code, keyCode, times = 1) => {
    for (let i = 0; i < times; i++) {
      await send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: name, code, windowsVirtualKeyCode: keyCode });
      await send('Input.dispatchKeyEvent', { type: 'keyUp', key: name, code, windowsVirtualKeyCode: keyCode });
    }
  };
  // Focuses a blank (a text field's text selected, so typing replaces it).
  const focusBlank = (n) => evaluate(`(() => { const c = document.querySelector('[aria-label="空欄${n}"]');
    c.focus(); if (c.select) c.select(); return document.activeElement.getAttribute('aria-label'); })()`);
  // Chooses option `index` (1 = the first choice) of a drop-down with the arrow keys.
  const choose = async (n, index) => {
    check(await focusBlank(n) === `空欄${n}`, `blank ${n} takes the focus`);
    await key('ArrowDown', 'ArrowDown', 40, index);
  };
  const type = async (n, text) => {
    check(await focusBlank(n) === `空欄${n}`, `blank ${n} takes the focus`);
    await send('Input.insertText', { text });
  };
  const click = async (selector) => {
    const box = await evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
      e.scrollIntoView({ block: 'center' }); const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
    }
  };
  const blankState = (n) => evaluate(`(() => { const b = document.querySelector('.blank[data-blank="${n}"]');
    const c = b.querySelector('select, input');
    return { value: c.value, cls: b.className, mark: b.querySelector('.mark').textContent,
             colour: getComputedStyle(c).borderTopColor, invalid: c.getAttribute('aria-invalid') }; })()`);

  // The page as it opens.
  check(await evaluate('document.documentElement.lang') === 'ja', 'the page is in Japanese');
  check(await evaluate('document.characterSet') === 'UTF-8', 'the page is UTF-8');
  check(await evaluate('document.querySelectorAll(".blank").length') === 48, 'all 48 blanks of the sample are controls');
  check(await evaluate('document.querySelector(".number").textContent') === '問題No.7', 'the header shows the print number');

  // Reading order: Tab from the top passes the name field, the blanks in
  // order, then the two buttons.
  await evaluate('document.activeElement && document.activeElement.blur(), window.scrollTo(0, 0)');
  const order = [];
  for (let i = 0; i < 51; i++) {
    await key('Tab', 'Tab', 9);
    order.push(await evaluate(`(() => { const e = document.activeElement;
      return e.getAttribute('aria-label') || e.textContent || (e.closest('label') ? e.closest('label').textContent : e.tagName); })()`));
  }
  const expectedOrder = ['氏名'].concat(Array.from({ length: 48 }, (_, i) => `空欄${i + 1}`), ['答え合わせ', 'やり直す']);
  check(JSON.stringify(order) === JSON.stringify(expectedOrder), 'Tab goes through the page in reading order', order);

  // Answers: right in some blanks, wrong in others.
  // Set 1 (numbers): blank 1 is ①, blank 2 is ②.
  await choose(1, 1);                 // ① right
  await choose(2, 3);                 // ③ wrong
  // Set 2 (katakana): blank 13 is ア.
  await choose(13, 1);                // ア right
  // Set 3 (words): blank 25 is 太陽, blank 26 is 熱.
  await choose(25, 1);                // 太陽 right
  await choose(26, 4);                // 蒸発 wrong
  // Set 4 (free writing): blank 37 is 太陽, 38 is 熱, 39 is 水蒸気.
  await type(37, '　太陽 ');          // right: blanks around are trimmed
  await type(38, 'ねつ');             // wrong
  await type(39, '水蒸気');           // right
  check(await evaluate('document.querySelector(\'[aria-label="空欄2"]\').value') === '③', 'the arrow keys chose ③ in blank 2');
  check(await evaluate('document.querySelector(\'[aria-label="空欄26"]\').value') === '蒸発', 'the arrow keys chose 蒸発 in blank 26');

  await click('.check');
  // For a look at the marked page: QV_BROWSER_SCREENSHOT=marked.png
  if (process.env.QV_BROWSER_SCREENSHOT) {
    await evaluate('window.scrollTo(0, 0)');
    const shot = await send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(process.env.QV_BROWSER_SCREENSHOT, Buffer.from(shot.data, 'base64'));
  }
  const score = await evaluate('document.querySelector(".score").textContent');
  check(score === '5 / 48', 'the score counts the right blanks', score);
  const right = [1, 13, 25, 37, 39];
  const wrong = [2, 3, 26, 38, 48];
  for (const n of right) {
    const s = await blankState(n);
    check(s.cls.includes('right') && s.mark.startsWith('○') && s.invalid === 'false', `blank ${n} is marked right with ○`, s);
  }
  for (const n of wrong) {
    const s = await blankState(n);
    check(s.cls.includes('wrong') && s.mark.startsWith('×') && s.invalid === 'true', `blank ${n} is marked wrong with ×`, s);
  }
  const rightColour = (await blankState(1)).colour;
  const wrongColour = (await blankState(2)).colour;
  check(rightColour !== wrongColour, 'right and wrong differ in colour too', [rightColour, wrongColour]);

  // Changing an answer takes its mark away until the next check.
  await type(38, '熱');
  check(!(await blankState(38)).cls.includes('wrong'), 'a changed answer loses its mark');
  await click('.check');
  check(await evaluate('document.querySelector(".score").textContent') === '6 / 48', 'checking again counts the corrected blank');

  // Start again: every answer, mark and the score cleared.
  await click('.again');
  const cleared = await evaluate(`(() => {
    const controls = [...document.querySelectorAll('.blank select, .blank input')];
    return { filled: controls.filter((c) => c.value !== '').length,
             marked: document.querySelectorAll('.blank.right, .blank.wrong').length,
             score: document.querySelector('.score').textContent }; })()`);
  check(cleared.filled === 0 && cleared.marked === 0 && cleared.score === '', 'やり直す clears answers, marks and score', cleared);

  // Printed: brackets without controls, no buttons.
  await send('Emulation.setEmulatedMedia', { media: 'print' });
  const printed = await evaluate(`(() => {
    const shown = (s) => [...document.querySelectorAll(s)].filter((e) => e.getClientRects().length > 0).length;
    return { controls: shown('.blank select, .blank input'), buttons: shown('button'),
             gaps: shown('.blank .gap') }; })()`);
  check(printed.controls === 0 && printed.buttons === 0 && printed.gaps === 48,
        'the printed page shows brackets, no controls and no buttons', printed);
  await send('Emulation.setEmulatedMedia', { media: '' });
  // The same, as the browser really prints it.
  if (spawnSync('sh', ['-c', 'command -v pdftotext']).status === 0) {
    const pdfPath = path.join(work, 'printed.pdf');
    writeFileSync(pdfPath, Buffer.from((await send('Page.printToPDF', {})).data, 'base64'));
    const text = spawnSync('pdftotext', ['-enc', 'UTF-8', pdfPath, '-'], { encoding: 'utf8' }).stdout;
    check(text.includes('問題No.7') && text.includes('地球の水は') && text.includes('①太陽'),
          'the printed sheet holds the header, the text and the choices', text.slice(0, 300));
    check(!text.includes('答え合わせ') && !text.includes('やり直す') && !text.includes('①②'),
          'the printed sheet holds no buttons and no drop-down lists', text.slice(0, 300));
  } else {
    console.log('skip the printed PDF (pdftotext is not installed)');
  }

  // Nothing but the page itself was loaded, and the script ran without errors.
  check(requests.every((url) => url === pageUrl), 'the page loads nothing from elsewhere', requests);
  check(consoleErrors.length === 0, 'no script errors', consoleErrors);

  // Written answers compare in their normal form, the same in the page as in
  // the program: a project of its own with Latin answers.
  writeFileSync(path.join(work, 'latin.txt'), 'H2O and CO2 in Tokyo, abc\r\n');
  writeFileSync(path.join(work, 'latin.ana'), '2,0,3,H2O\r\n2,8,3,CO2\r\n2,15,5,Tokyo\r\n2,22,3,abc\r\n');
  writeFileSync(path.join(work, 'latin.prj'),
                'IPAexMincho,11,60,30,30,30,30\r\nChoose.\r\nChoose.\r\nWrite.\r\n' +
                `${path.join(work, 'latin.ana')},4\r\n`);
  const latin = path.join(work, 'latin.html');
  const made = spawnSync(exporter, [path.join(work, 'latin.prj'), '--html', latin],
                         { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  check(made.status === 0, 'the Latin project exports', made.stderr);
  const latinLoaded = new Promise((resolve) => { loaded = resolve; });
  await send('Page.navigate', { url: pathToFileURL(latin).href });
  await withTimeout(latinLoaded, 20000, 'page load');
  await type(1, 'ｈ２ｏ');       // full width, lower case
  await type(2, 'CO₂');          // subscript two
  await type(3, '  TOKYO　');    // upper case, blanks around
  await type(4, 'abd');          // wrong
  await click('.check');
  check(await evaluate('document.querySelector(".score").textContent') === '3 / 4',
        'width, case, compatibility forms and blanks around do not count', await evaluate('document.querySelector(".score").textContent'));
  check(await evaluate('document.querySelector(".rule") !== null'), 'the page says how written answers are compared');

  // The page in columns (--vertical): set right to left, its controls in the
  // columns, checked as in rows, and still nothing fetched.
  const vertical = path.join(work, 'vertical.html');
  const madeVertical = spawnSync(exporter, [path.join(sourceDir, 'examples', 'sample.prj'), '--html', vertical,
                                            '--no-shuffle', '--vertical'],
                                 { cwd: sourceDir, encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  check(madeVertical.status === 0, 'the vertical page exports', madeVertical.stderr);
  const verticalUrl = pathToFileURL(vertical).href;
  const verticalLoaded = new Promise((resolve) => { loaded = resolve; });
  requests.length = 0;
  await send('Page.navigate', { url: verticalUrl });
  await withTimeout(verticalLoaded, 20000, 'page load');
  check(await evaluate('getComputedStyle(document.documentElement).writingMode') === 'vertical-rl',
        'the vertical page is set in columns from right to left');
  const places = await evaluate(`[1, 2, 13, 25].map((n) => {
    const r = document.querySelector('.blank[data-blank="' + n + '"]').getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, height: r.height, width: r.width }; })`);
  check(places[0].left > places[2].right && places[2].left > places[3].right,
        'later sets stand further left', places);
  check(places[0].height > places[0].width, 'a blank is long down its column', places[0]);
  const firstSet = await evaluate(`(() => {
    const s = document.querySelector('.set'), r = s.getBoundingClientRect();
    const t = s.querySelector('.instruction').getBoundingClientRect();
    return { instructionRight: t.right, setRight: r.right }; })()`);
  check(Math.abs(firstSet.instructionRight - firstSet.setRight) < 2, 'the instruction is the set\'s first column', firstSet);
  await choose(1, 1);
  await type(37, '太陽');
  await click('.check');
  check(await evaluate('document.querySelector(".score").textContent') === '2 / 48',
        'the controls in the columns are checked as in rows', await evaluate('document.querySelector(".score").textContent'));
  if (process.env.QV_BROWSER_SCREENSHOT_VERTICAL) {
    await evaluate('window.scrollTo(document.documentElement.scrollWidth, 0)');
    const shot = await send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(process.env.QV_BROWSER_SCREENSHOT_VERTICAL, Buffer.from(shot.data, 'base64'));
  }
  check(requests.every((url) => url === verticalUrl), 'the vertical page loads nothing from elsewhere', requests);
  check(consoleErrors.length === 0, 'no script errors on the vertical page', consoleErrors);

  // Readings: an Aozora Bunko style text with --ruby sets them as <ruby>, and
  // the control of a hole over a reading stands where the reading stands.
  const rubyPage = path.join(work, 'ruby.html');
  const rubyMade = spawnSync(exporter, [path.join(sourceDir, 'tests', 'data', 'aozora', 'momotaro.prj'), '--ruby',
                                        '--html', rubyPage],
                             { cwd: sourceDir, encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  check(rubyMade.status === 0, 'the Aozora style text exports with readings', rubyMade.stderr);
  const requestsBefore = requests.length;
  const rubyLoaded = new Promise((resolve) => { loaded = resolve; });
  await send('Page.navigate', { url: pathToFileURL(rubyPage).href });
  await withTimeout(rubyLoaded, 20000, 'page load');
  const ruby = await evaluate(`(() => {
    const control = document.querySelectorAll('rt .blank input')[0];
    const rubyElement = control.closest('ruby');
    const base = document.createRange();
    base.setStart(rubyElement, 0);
    base.setEndBefore(rubyElement.querySelector('rt'));
    const b = base.getBoundingClientRect();
    const c = control.getBoundingClientRect();
    return { readings: document.querySelectorAll('ruby rt').length, marks: /[《》｜]|［＃/.test(document.body.innerText),
             list: document.body.innerText.includes('テキスト中に現れる記号'), base: base.toString(),
             above: c.bottom <= b.top + 2, across: c.left < b.right && c.right > b.left,
             label: control.getAttribute('aria-label') };
  })()`);
  check(ruby.readings > 20 && !ruby.marks && !ruby.list, 'the readings are set as ruby, with no mark of the notation', ruby);
  check(ruby.base === '黍団子' && ruby.above && ruby.across, 'a reading hole\'s control stands over its base', ruby);
  await type(Number(ruby.label.replace('空欄', '')), 'きびだんご');
  await click('.check');
  check(await evaluate(`document.querySelectorAll('rt .blank input')[0].closest('.blank').classList.contains('right')`),
        'the reading written in its control is marked right');
  check(requests.slice(requestsBefore).every((url) => url === pathToFileURL(rubyPage).href),
        'the page with readings loads nothing from elsewhere', requests.slice(requestsBefore));

  await cdp.send('Browser.close').catch(() => {});
  if (failures && browserErrors) console.log(browserErrors.slice(-2000));
}

const deadline = setTimeout(async () => {
  console.log('FAIL the browser test did not finish in 120 s');
  if (browser && browser.exitCode === null) browser.kill('SIGKILL');
  await cleanUp();
  process.exit(1);
}, 120000);

try {
  await main();
} catch (error) {
  failures++;
  console.log(`FAIL ${error.message}`);
} finally {
  clearTimeout(deadline);
  await cleanUp();
}
console.log(`${failures === 0 ? 'all checks passed' : failures + ' check(s) failed'}`);
process.exit(failures === 0 ? 0 : 1);
