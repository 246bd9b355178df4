// The page in Debian's Chromium, driven by playwright-core and served by a
// small static server of its own, tried as a user tries it: files given
// through the file input, each held to the native programs' runs (the table
// offered byte for byte eb-com-q's --table for the q in the field and the
// options of the controls, eb-com-q's answer in its words, eb-com's
// transcript and warnings), a q refused as --q refuses it, a CSV with data
// sets read once its columns are named, the motion of a triple system's
// centre of mass and its periodogram drawn, a module that failed to load
// fetched again, a q typed while the scan of 200,000 lines runs (the scan's
// panel still arrives), the longest task of the page's thread, the time to
// paint 100,000 lines; screenshots.
//
//   node check_page.js SITE NATIVE_EB_COM NATIVE_EB_COM_Q EXAMPLES OUT
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');

const [site, nativeEbCom, nativeEbComQ, examples, out] =
    process.argv.slice(2).map((argument) => path.resolve(argument));
const ebComInput = 'ZYKWo_HJX12_RV12.txt';
const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};

function serve() {
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://localhost').pathname) || 'index.html';
    const file = path.join(site, name);
    if (!fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(name)] ?? 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let checks = 0;
function check(condition, what) {
  assert.ok(condition, what);
  ++checks;
}

// A native program run in the file's own folder on its name, as the page
// runs it: its output, error, status and the table it wrote.
function native(program, file, args = []) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'eb-com-page-'));
  const table = path.join(folder, 'table.dat');
  const run = childProcess.spawnSync(program, args.map((a) => a.replace('TABLE', table)).concat(
      program === nativeEbCom ? [] : [path.basename(file)]), {cwd: path.dirname(file), maxBuffer: 1 << 30});
  const result = {stdout: run.stdout.toString(), stderr: run.stderr.toString(), status: run.status,
                  table: fs.existsSync(table) ? fs.readFileSync(table) : null};
  fs.rmSync(folder, {recursive: true});
  return result;
}

// eb-com's own run, in a folder of its own on its fixed input name.
function nativeEbComRun(file) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'eb-com-page-'));
  fs.copyFileSync(file, path.join(folder, ebComInput));
  const run = childProcess.spawnSync(nativeEbCom, [], {cwd: folder, maxBuffer: 1 << 30});
  fs.rmSync(folder, {recursive: true});
  return {transcript: run.stdout.toString(), warnings: run.stderr.toString()};
}

function nativeAnswer(file, options = []) {
  const [names, values] = native(nativeEbComQ, file, ['--format=tsv', ...options]).stdout.split('\n')
      .map((line) => line.split('\t'));
  return Object.fromEntries(names.map((name, i) => [name, values[i]]));
}

const statusOf = (page) => page.textContent('#status');

async function give(page, file) {
  const name = path.basename(file);
  // The status of the file before may name the same file.
  await page.evaluate(() => document.getElementById('status').textContent = '');
  await page.setInputFiles('#file', file);
  await page.waitForFunction((n) => / \(\d+ ms\)\.$/.test(document.getElementById('status').textContent) &&
                             document.getElementById('status').textContent.startsWith(n + ': '), name,
                             {timeout: 60000}).catch(async (error) => {
    throw new Error(`${name}: no result; the status says '${await statusOf(page)}' (${error.message})`);
  });
  return statusOf(page);
}

// The text eb-com-q's answer shows once it has come.
async function answerOf(page) {
  await page.waitForSelector('#fit[data-answered]', {state: 'attached', timeout: 60000});
  return page.textContent('#fit-answer');
}

// The table offered, once written: its bytes.
async function downloaded(page, label) {
  await page.waitForSelector('#download[href]', {timeout: 60000});
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  check(download.suggestedFilename() === 'RV_HJX12_COM-EB_itter00.dat', 'the download is named as the table');
  const saved = path.join(out, label + '.table');
  await download.saveAs(saved);
  return fs.readFileSync(saved);
}

// The table for the q in the field, as eb-com-q --table writes it with the
// same options.
async function offersEbComQsTable(page, file, ratio, options = []) {
  const expected = native(nativeEbComQ, file, ['--table=TABLE', '--q=' + ratio, ...options]).table;
  const got = await downloaded(page, `${path.basename(file)}.${ratio}`);
  check(expected && Buffer.compare(got, expected) === 0,
        `${path.basename(file)}: the table for q = ${ratio} is eb-com-q's --table --q=${ratio} ${options.join(' ')}`);
}

async function typeRatio(page, ratio) {
  await page.fill('#ratio', ratio);
  await page.press('#ratio', 'Enter');
}

// The file's reading: eb-com-q's answer and eb-com's transcript and
// warnings as the native programs give them.
async function readsAsNative(page, file, options = []) {
  await give(page, file);
  const answer = native(nativeEbComQ, file, options);
  check(await answerOf(page) === answer.stdout, `${path.basename(file)}: eb-com-q's answer in its words`);
  const expected = nativeEbComRun(file);
  await page.waitForSelector('#transcript-download[href]');
  const [whole] = await Promise.all([page.waitForEvent('download'), page.click('#transcript-download')]);
  const transcript = path.join(out, path.basename(file) + '.transcript');
  await whole.saveAs(transcript);
  check(fs.readFileSync(transcript, 'latin1') === expected.transcript,
        path.basename(file) + ': eb-com\'s transcript is the native one');
  const warnings = expected.warnings.replace(/^eb-com: /gm, '').trim() || 'None: every line was read whole.';
  check(await page.textContent('#warnings') === warnings, path.basename(file) + ': eb-com\'s warnings');
  return answer;
}

const countOf = async (page, selector) => Number(await page.getAttribute(selector, 'data-count').catch(() => 0) ?? 0);

async function main() {
  fs.mkdirSync(out, {recursive: true});
  const server = await serve();
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage({viewport: {width: 1280, height: 900}, acceptDownloads: true});
    const failures = [];
    page.on('pageerror', (error) => failures.push(error.message));
    // The page's thread's long tasks, as Chromium counts them.
    await page.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((e) => e.duration)))
          .observe({type: 'longtask', buffered: true});
    });
    await page.goto(address);
    await page.waitForSelector('#file:not([disabled])');
    check(/mass ratio q = M2\/M1 = /.test(await page.textContent('#build')), 'the page states the mass ratio');
    const buildRatio = await page.inputValue('#ratio');

    // The sample: at the build's q the table is eb-com's own bytes, and the
    // note says so.
    const sample = path.join(out, ebComInput);
    fs.copyFileSync(path.join(examples, ebComInput), sample);
    await readsAsNative(page, sample);
    await offersEbComQsTable(page, sample, buildRatio);
    check((await page.textContent('#table-note')).includes('eb-com\'s own table'), 'the sample\'s table is eb-com\'s');
    check(await countOf(page, '#velocities [data-series="v1"]') === 40, '40 points of v1');
    check(await countOf(page, '#wilson [data-series="observations"]') === 40, '40 points of v1 against v2');
    const transcript = nativeEbComRun(sample).transcript;
    const vcmPanel = await page.textContent('#vcm');
    check(vcmPanel.includes('V max = ' + /V max = (\S+)/.exec(transcript)[1]) &&
          vcmPanel.includes('V min = ' + /V min = (\S+)/.exec(transcript)[1]), 'V max and V min are eb-com\'s');
    await page.waitForSelector('#scan [data-series="sd of vcm"]');
    await page.waitForSelector('#periodogram [data-series="power"]');
    check((await page.textContent('#periodogram')).includes('false alarm 1%'), 'the periodogram\'s levels are drawn');

    // Another q; a q --q refuses, with its reason; the fitted q.
    const other = buildRatio === '0.85' ? '0.8' : '0.85';
    await typeRatio(page, other);
    await offersEbComQsTable(page, sample, other);
    check((await page.textContent('#vcm')).includes('vcm at q = ' + other), 'the vcm panel is for the q in the field');
    await typeRatio(page, '0,7');
    await page.waitForFunction(() => document.getElementById('ratio-said').textContent !== '');
    check(await page.textContent('#ratio-said') === native(nativeEbComQ, sample, ['--table=TABLE', '--q=0,7'])
        .stderr.replace(/^eb-com-q: /, '').trim(), '0,7 is refused as --q refuses it');
    check(await page.getAttribute('#download', 'aria-disabled') === 'true', 'no table is offered for 0,7');
    await page.click('#use-fitted');
    const fitted = nativeAnswer(sample).q_for_table;
    check(await page.inputValue('#ratio') === fitted, 'the fitted q is put in the field');
    await offersEbComQsTable(page, sample, fitted);
    await page.screenshot({path: path.join(out, 'page.png'), fullPage: true});

    // A file with columns of errors, a triple system: at the build's q the
    // table is eb-com-q's, with the error of vcm, named so; its centre of
    // mass moves, drawn with its orbit and periodogram.
    await typeRatio(page, buildRatio);
    const triple = path.join(out, 'triple_system.txt');
    fs.copyFileSync(path.join(examples, 'triple_system.txt'), triple);
    const answer = await readsAsNative(page, triple);
    check(answer.stdout.includes('the centre of mass moves: an outer orbit'), 'the triple system\'s orbit is found');
    await offersEbComQsTable(page, triple, buildRatio);
    check((await page.textContent('#table-note')).includes('eb-com would read the file otherwise: the columns ' +
                                                           't,v1,e1,v2,e2'), 'the table is named eb-com-q\'s');
    await page.waitForSelector('#motion [data-series="vcm − γ"]');
    check(await countOf(page, '#motion [data-series="vcm − γ"]') === 60, 'vcm − γ of its 60 points');
    check(await page.locator('#motion [data-series="γ(t) − γ, the chosen motion"]').count() === 1, 'the orbit drawn');
    check(await page.locator('#wilson path.bars').count() >= 1, 'its points have error bars');
    await page.screenshot({path: path.join(out, 'triple.png'), fullPage: true});

    // A CSV of two instruments: every line left out until its columns are
    // named, the messages naming the file; then each set's gamma.
    const sets = path.join(out, 'two-instruments.csv');
    const setLines = ['JD,v1,v2,instrument'];
    for (let i = 1; i <= 30; ++i) {
      const s = Math.sin(0.7 * i), offset = i % 2 ? 0 : 6;
      setLines.push(`${2460000 + i},${(10 + offset + 64 * s + 0.3 * Math.sin(i * i)).toFixed(3)},` +
                    `${(10 + offset - 80 * s + 0.3 * Math.cos(i)).toFixed(3)},${i % 2 ? 'FEROS' : 'HARPS'}`);
    }
    fs.writeFileSync(sets, setLines.join('\n') + '\n');
    const unread = await give(page, sets);
    check(unread.startsWith('two-instruments.csv: no mass ratio: 0 points to fit'), 'unread sets: ' + unread);
    check((await page.textContent('#fit-warnings')).includes('--columns=t,v1,v2,set reads it'),
          'the message points to the columns field\'s option');
    await page.fill('#columns', 't,v1,v2,set');
    await page.press('#columns', 'Enter');
    await page.waitForFunction(() => / q = /.test(document.getElementById('status').textContent));
    const setsAnswer = await answerOf(page);
    check(setsAnswer === native(nativeEbComQ, sets, ['--columns=t,v1,v2,set']).stdout &&
          /FEROS: .*\n.*HARPS: /.test(setsAnswer), 'each set\'s gamma is shown');
    check(await countOf(page, '#wilson [data-series="FEROS"]') === 15 &&
          await countOf(page, '#wilson [data-series="HARPS"]') === 15, 'each set in its colour');
    check((await page.textContent('#columns-read')) === 'read as t,v1,v2,set', 'the columns read are shown');
    await offersEbComQsTable(page, sets, buildRatio, ['--columns=t,v1,v2,set']);
    await page.screenshot({path: path.join(out, 'sets.png'), fullPage: true});
    await page.fill('#columns', 't,v1');
    await page.press('#columns', 'Enter');
    await page.waitForFunction(() => /--columns=t,v1: /.test(document.getElementById('status').textContent));
    await page.fill('#columns', '');
    await page.press('#columns', 'Enter');

    // Options of the command line: lines excluded, clipped.
    await page.fill('#exclude', '3,5-6');
    await page.press('#exclude', 'Enter');
    await page.check('#clip');
    await readsAsNative(page, sample, ['--exclude=3,5-6', '--clip']);
    await offersEbComQsTable(page, sample, buildRatio, ['--exclude=3,5-6', '--clip']);
    await page.fill('#exclude', '');
    await page.press('#exclude', 'Enter');
    await page.click('#clip');
    check(!(await page.isChecked('#clip')), 'clip unchecked');

    // A file that cannot be fitted after one that could: nothing of the
    // first is left; files of no point draw nothing, and say why.
    const two = path.join(out, 'two-lines.txt');
    fs.writeFileSync(two, '1 10 -20\n2 -20 10\n');
    await readsAsNative(page, two);
    check((await page.textContent('#fit-summary')).startsWith('No mass ratio could be fitted') &&
          !(await page.textContent('#wilson')).includes('fitted q') && await page.isDisabled('#use-fitted'),
          'an unfittable file shows no fit of the one before');
    for (const [name, content] of [['empty.txt', ''], ['binary.bin', Buffer.from([0, 255, 1, 10, 0, 13, 200])]]) {
      const file = path.join(out, name);
      fs.writeFileSync(file, content);
      await readsAsNative(page, file);
      check(await page.locator('#panels svg').count() === 0 &&
            (await page.textContent('#panels-note')).includes('nothing to draw'), name + ': no picture, and why');
    }
    check(failures.length === 0, 'no error on the page: ' + failures.join('; '));

    // Large files: 200,000 lines, a q typed while the scan runs; then
    // 100,000 lines timed as a user waits, by the page's own clock.
    const lines = (count) => {
      const all = [];
      for (let i = 0; i < count; ++i) {
        const s = Math.sin(0.7 * i);
        all.push(`${(2460000 + i * 0.01).toFixed(5)} ${(10 + 64 * s).toFixed(3)} ${(10 - 80 * s).toFixed(3)}`);
      }
      return all.join('\n') + '\n';
    };
    const large = path.join(out, 'large-200000.txt');
    fs.writeFileSync(large, lines(200000));
    await page.evaluate(() => window.longTasks = []);
    await give(page, large);
    const scanDrawn = await page.locator('#scan').count();
    await typeRatio(page, other);
    await page.waitForFunction((q) => document.getElementById('status').textContent.endsWith(`for q = ${q}.`), other,
                               {timeout: 60000});
    await page.waitForSelector('#scan [data-series="sd of vcm"]', {timeout: 60000});
    await page.waitForSelector('#periodogram [data-series="power"]', {timeout: 60000});
    check(true, `200,000 lines: the scan's panel arrives after a q typed ${scanDrawn ? 'after' : 'during'} the scan`);
    // Two ratios typed one after the other: the second's table stays.
    const first = other === '0.8' ? '0.85' : '0.8';
    await typeRatio(page, first);
    await typeRatio(page, other);
    await page.waitForFunction((q) => document.getElementById('status').textContent.endsWith(`for q = ${q}.`), other,
                               {timeout: 60000});
    await page.waitForTimeout(3000);
    check((await page.textContent('#table-note')).startsWith(`for q = ${other} `), 'the latest ratio\'s table stays');
    await offersEbComQsTable(page, large, other);
    const longest = Math.max(0, ...await page.evaluate(() => window.longTasks));
    console.log(`page: 200,000 lines, the longest task of the page's thread ${Math.round(longest)} ms`);
    check(longest < 200, `200,000 lines: the longest task ${Math.round(longest)} ms, under 200`);
    await typeRatio(page, buildRatio);

    const times = [], driven = [];
    const hundred = lines(100000);
    for (let round = 0; round < 5; ++round) {
      // A file of another name each time: the same one again is no change.
      const copy = path.join(out, `large-${round}.txt`);
      fs.writeFileSync(copy, hundred);
      // As a user gives one file after another: not within the same moment.
      await page.waitForTimeout(1500);
      const started = Date.now();
      await give(page, copy);
      driven.push(Date.now() - started);
      times.push(Number(await page.getAttribute('#result', 'data-milliseconds')));
    }
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    console.log(`page: ${await statusOf(page)} 100,000 lines from giving the file to the painted result: ` +
                `${times.join(', ')} ms (median ${median(times)}); by the driver's clock ${driven.join(', ')} ms ` +
                `(median ${median(driven)})`);
    check(median(times) <= 1000, `100,000 lines in ${median(times)} ms, at most 1 s`);
    check(failures.length === 0, 'no error on the page: ' + failures.join('; '));

    // A module that fails to load says why, and is fetched again next time.
    const fresh = await browser.newPage({acceptDownloads: true});
    let refused = 0;
    await fresh.route('**/eb-com-q.wasm', (route) => (refused++ === 0 ? route.fulfill({status: 503}) : route.continue()));
    await fresh.goto(address);
    await fresh.waitForSelector('#file:not([disabled])');
    await fresh.setInputFiles('#file', sample);
    await fresh.waitForFunction(() => /could not be fetched: 503/.test(document.getElementById('status').textContent));
    const again = path.join(out, 'again.txt');
    fs.copyFileSync(sample, again);
    await give(fresh, again);
    check(refused === 2, 'a module that failed to load is fetched again');
    await fresh.close();

    // A worker whose scripts fail to load twice says why; the next file's
    // worker starts.
    const third = await browser.newPage({acceptDownloads: true});
    let scripts = 0;
    await third.route('**/eb-com-q.js', (route) => (++scripts === 2 || scripts === 3 ? route.abort() : route.continue()));
    await third.goto(address);
    await third.waitForSelector('#file:not([disabled])');
    await third.setInputFiles('#file', sample);
    await third.waitForFunction(() => /the programs' worker failed/.test(document.getElementById('status').textContent));
    await give(third, again);
    await answerOf(third);
    check(scripts >= 4, 'a worker that failed says why, and the next starts: ' + scripts);
    await third.close();
  } finally {
    await browser.close();
    server.close();
  }
  let bytes = 0;
  for (const name of fs.readdirSync(site)) bytes += fs.statSync(path.join(site, name)).size;
  console.log(`page: ${bytes} bytes in all, the programs included`);
  console.log(`page: ${checks} checks passed in Chromium; screenshots in ${out}`);
}

main().catch((error) => {
  console.error('page: ' + (error.stack || error));
  process.exitCode = 1;
});
