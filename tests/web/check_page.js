// The page in Debian's Chromium, driven by playwright-core and served by a
// small static server of its own: files given through the file input, each
// compared with the native program's run (the downloaded table byte for
// byte, the transcript and the warnings shown), the panels' points, labels,
// V max and V min, eb-com-q's fit and the points it read (with errors, left
// out, outlying); each file's result replacing the last's; a screenshot; the
// time for 100,000 lines.
//
//   node check_page.js SITE NATIVE_EB_COM NATIVE_EB_COM_Q OUT
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');

const [site, nativeEbCom, nativeEbComQ, out] = process.argv.slice(2).map((argument) => path.resolve(argument));
const inputName = 'ZYKWo_HJX12_RV12.txt';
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

// What the native program writes for the file, run in a folder of its own.
function native(file) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'eb-com-page-'));
  fs.copyFileSync(file, path.join(folder, inputName));
  const run = childProcess.spawnSync(nativeEbCom, [], {cwd: folder, maxBuffer: 1 << 30});
  const table = fs.readFileSync(path.join(folder, 'RV_HJX12_COM-EB_itter00.dat'));
  fs.rmSync(folder, {recursive: true});
  return {transcript: run.stdout.toString(), warnings: run.stderr.toString(), table};
}

// The native eb-com-q's table for the file and a mass ratio.
function nativeTable(file, ratio) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'eb-com-q-table-'));
  childProcess.spawnSync(nativeEbComQ, ['--table=' + path.join(folder, 'table.dat'), '--q=' + ratio, file],
                         {maxBuffer: 1 << 30});
  const table = fs.readFileSync(path.join(folder, 'table.dat'));
  fs.rmSync(folder, {recursive: true});
  return table;
}

// The table offered for the q in the field: eb-com-q's for it, byte for byte.
async function downloadsTheTableFor(page, file, ratio) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  check(download.suggestedFilename() === 'RV_HJX12_COM-EB_itter00.dat', 'the download is named as the table');
  const saved = path.join(out, path.basename(file) + '.' + ratio + '.table');
  await download.saveAs(saved);
  check(Buffer.compare(fs.readFileSync(saved), nativeTable(file, ratio)) === 0,
        `${file}: the table for q = ${ratio} is the native eb-com-q's`);
}

// The native eb-com-q's answer for scripts, by its columns' names.
function nativeAnswer(file) {
  const run = childProcess.spawnSync(nativeEbComQ, ['--format=tsv', file], {maxBuffer: 1 << 30});
  const [names, values] = run.stdout.toString().split('\n').map((line) => line.split('\t'));
  return Object.fromEntries(names.map((name, i) => [name, values[i]]));
}

// The points the native eb-com-q reads from the file: how many, and how many
// of them outlying.
function nativePoints(file) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'eb-com-q-page-'));
  childProcess.spawnSync(nativeEbComQ, ['--points=' + path.join(folder, 'points.tsv'), file], {maxBuffer: 1 << 30});
  const rows = fs.readFileSync(path.join(folder, 'points.tsv'), 'latin1').split('\n').slice(1, -1);
  fs.rmSync(folder, {recursive: true});
  return {all: rows.length, outlying: rows.filter((row) => row.split('\t')[8] === '1').length};
}

// The v1-v2 panel draws every point the native eb-com-q read, the outlying
// ones apart.
async function drawsWhatEbComQRead(page, file) {
  const expected = nativePoints(file);
  const count = async (series) => Number(await page.getAttribute(`#wilson [data-series="${series}"]`,
                                                                   'data-count').catch(() => 0) ?? 0);
  const outlying = expected.outlying ? await count('outlying') : 0;
  check(await count('observations') + outlying === expected.all && outlying === expected.outlying,
        `${file}: the ${expected.all} points eb-com-q read, ${expected.outlying} outlying, are drawn`);
}

let checks = 0;
function check(condition, what) {
  assert.ok(condition, what);
  ++checks;
}

async function give(page, file) {
  const name = path.basename(file);
  // The status of the file before may name the same file.
  await page.evaluate(() => document.getElementById('status').textContent = '');
  await page.setInputFiles('#file', file);
  await page.waitForFunction((n) => document.getElementById('status').textContent.startsWith(n + ': '), name,
                             {timeout: 60000}).catch(async (error) => {
    throw new Error(`${name}: no result; the status says '${await page.textContent('#status')}' (${error.message})`);
  });
  return page.textContent('#status');
}

// The file's run in the page against the native one.
async function compareWithNative(page, file) {
  const status = await give(page, file);
  check(/ observations converted, exit status \d \(\d+ ms\)\.$/.test(status), file + ': converted: ' + status);
  const expected = native(file);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  check(download.suggestedFilename() === 'RV_HJX12_COM-EB_itter00.dat', 'the download is named as the table');
  const saved = path.join(out, path.basename(file) + '.table');
  await download.saveAs(saved);
  const got = fs.readFileSync(saved);
  check(Buffer.compare(got, expected.table) === 0,
        `${file}: the table is the native one (${got.length} bytes against ${expected.table.length})`);
  const [whole] = await Promise.all([page.waitForEvent('download'), page.click('#transcript-download')]);
  const transcript = path.join(out, path.basename(file) + '.transcript');
  await whole.saveAs(transcript);
  check(fs.readFileSync(transcript, 'latin1') === expected.transcript, file + ': the transcript is the native one');
  const shown = await page.textContent('#transcript');
  check(expected.transcript.split('\n').length > 401 ? shown.includes(' lines not shown: download the whole') &&
        shown.length < 40000 : shown === expected.transcript, file + ': the transcript shown, its ends where long');
  const warnings = expected.warnings.replace(/^eb-com: /gm, '') || 'None: every line was read whole.';
  check(await page.textContent('#warnings') === warnings, file + ': the warnings are the native ones');
  return expected;
}

async function main() {
  fs.mkdirSync(out, {recursive: true});
  const server = await serve();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage({viewport: {width: 1280, height: 900}, acceptDownloads: true});
    const failures = [];
    page.on('pageerror', (error) => failures.push(error.message));
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForSelector('#file:not([disabled])');
    check(/mass ratio q = M2\/M1 = /.test(await page.textContent('#build')), 'the page states the mass ratio');

    const sample = path.join(out, inputName);
    fs.copyFileSync(path.join(__dirname, '../../examples', inputName), sample);
    const expected = await compareWithNative(page, sample);
    await drawsWhatEbComQRead(page, sample);
    check(await page.getAttribute('#velocities [data-series="v1"]', 'data-count') === '40', '40 points of v1');
    check(await page.getAttribute('#wilson [data-series="observations"]', 'data-count') === '40',
          '40 points of v1 against v2');
    check((await page.textContent('#velocities')).includes('abscissa − 2460000'), 'the abscissa axis is labelled');
    const vMax = /V max = (\S+)/.exec(expected.transcript)[1];
    const vMin = /V min = (\S+)/.exec(expected.transcript)[1];
    const vcmPanel = await page.textContent('#vcm');
    check(vcmPanel.includes('V max = ' + vMax) && vcmPanel.includes('V min = ' + vMin), 'V max and V min are marked');
    check(/fitted q = 0\.91/.test(await page.textContent('#wilson')), 'the fitted line is in the v1-v2 panel');
    check((await page.textContent('#fit-answer')).includes('q = M2/M1'), 'the fit is shown');
    await page.waitForSelector('#scan [data-series="sd of vcm"]');
    check(await page.locator('#scan [data-series="sd of vcm"]').count() === 1, 'the scan is drawn');

    // Another q than the build's, typed and confirmed; then the fitted one.
    const other = (await page.inputValue('#ratio')) === '0.85' ? '0.8' : '0.85';
    await page.fill('#ratio', other);
    await page.press('#ratio', 'Enter');
    await page.waitForFunction((q) => document.getElementById('status').textContent.endsWith(`for q = ${q}.`), other);
    await downloadsTheTableFor(page, sample, other);
    check((await page.textContent('#vcm')).includes('vcm at q = ' + other), 'the vcm panel is for the q in the field');
    await page.click('#use-fitted');
    const fitted = nativeAnswer(sample).q_for_table;
    await page.waitForFunction((q) => document.getElementById('status').textContent.endsWith(`for q = ${q}.`), fitted);
    check(await page.inputValue('#ratio') === fitted, 'the fitted q is put in the field');
    await downloadsTheTableFor(page, sample, fitted);
    await page.screenshot({path: path.join(out, 'page.png'), fullPage: true});

    const warned = path.join(out, 'warnings.txt');
    fs.writeFileSync(warned, 'JD v1 v2\n\n1.0, 2.0, 3.0\n' + fs.readFileSync(sample, 'latin1').split('\n').slice(0, 12)
        .join('\n') + '\n1 2 3 4 5\n' + '7'.repeat(600) + ' 1 2\n');
    await compareWithNative(page, warned);
    // eb-com-q's reading, nothing filled in from a line before; the long
    // line's abscissa (600 digits) is no finite time, and no point.
    await drawsWhatEbComQRead(page, warned);
    check(await page.getAttribute('#velocities [data-series="v1"]', 'data-count') ===
          String(nativePoints(warned).all), 'the points are drawn against the abscissa');
    check((await page.textContent('#fit-answer')).includes('line 1: no number (a heading?), left out'),
          'the lines left out are named as eb-com-q names them');

    // A file with errors: fitted with them, drawn with error bars, its
    // outlying line marked.
    const errors = path.join(out, 'errors.txt');
    const errorLines = ['# JD v1 e1 v2 e2'];
    for (let i = 1; i <= 40; ++i) {
      const s = Math.sin(0.7 * i);
      errorLines.push(`${(2460000 + i * 0.37).toFixed(5)} ${(10 + 64 * s + (i % 7 - 3) * 0.4).toFixed(3)} 1.0 ` +
                      `${(10 - 80 * s - (i % 5 - 2) * 0.5).toFixed(3)} 1.2`);
    }
    errorLines.push('2460100 44.0 1.0 -20.0 1.0');
    fs.writeFileSync(errors, errorLines.join('\n') + '\n');
    await compareWithNative(page, errors);
    await drawsWhatEbComQRead(page, errors);
    check(nativePoints(errors).outlying === 1, 'a file with errors: its outlying line is marked');
    check(await page.locator('#wilson path.bars').count() === 2, 'its points have error bars');
    check((await page.textContent('#fit-answer')).includes('42'), 'the outlying line is named');
    check(/fitted q = 0\.8/.test(await page.textContent('#wilson')), 'a file with errors is fitted');

    // A file that cannot be fitted after one that could: nothing of the
    // first is left.
    const two = path.join(out, 'two-lines.txt');
    fs.writeFileSync(two, '1 10 -20\n2 -20 10\n');
    await compareWithNative(page, two);
    const fitShown = await page.textContent('#fit-answer');
    check(fitShown.includes('No mass ratio could be fitted') && !fitShown.includes('q = M2/M1') &&
          !(await page.textContent('#wilson')).includes('fitted q'), 'an unfittable file shows no fit of the one before');
    check(await page.getAttribute('#wilson [data-series="observations"]', 'data-count') === '2',
          'its two points are drawn');

    for (const [name, content] of [['empty.txt', ''], ['binary.bin', Buffer.from([0, 255, 1, 10, 0, 13, 200])]]) {
      const file = path.join(out, name);
      fs.writeFileSync(file, content);
      await compareWithNative(page, file);
      check(await page.locator('#panels svg').count() === 0 &&
            (await page.textContent('#panels')).includes('nothing to draw') &&
            (await page.textContent('#fit-answer')).includes('No mass ratio could be fitted'),
            name + ': no picture and no fit, and why');
    }

    // Figures for the record, not a timed test.
    const large = path.join(out, 'large.txt');
    const lines = [];
    for (let i = 0; i < 100000; ++i) {
      const s = Math.sin(0.7 * i);
      lines.push(`${(2460000 + i * 0.01).toFixed(5)} ${(10 + 64 * s).toFixed(3)} ${(10 - 80 * s).toFixed(3)}`);
    }
    fs.writeFileSync(large, lines.join('\n') + '\n');
    // Timed as a user waits, by the page's own clock: from the file given
    // (its input's change) until the page has painted its result, when the
    // status is written; the test's own clock adds the driver's round trips.
    const times = [], driven = [];
    for (let round = 0; round < 5; ++round) {
      // A file of another name each time: the same one again is no change.
      const copy = path.join(out, `large-${round}.txt`);
      fs.copyFileSync(large, copy);
      // As a user gives one file after another: not within the same moment.
      await page.waitForTimeout(1500);
      const started = Date.now();
      await give(page, copy);
      driven.push(Date.now() - started);
      times.push(Number(await page.getAttribute('#result', 'data-milliseconds')));
    }
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    console.log(`page: ${await page.textContent('#status')} 100,000 lines from giving the file to the painted ` +
                `result: ${times.join(', ')} ms (median ${median(times)}); by the driver's clock ` +
                `${driven.join(', ')} ms (median ${median(driven)})`);
    check(median(times) <= 1000, `100,000 lines in ${median(times)} ms, at most 1 s`);
    await compareWithNative(page, large);
    check(failures.length === 0, 'no error on the page: ' + failures.join('; '));
  } finally {
    await browser.close();
    server.close();
  }
  let bytes = 0;
  for (const name of fs.readdirSync(site)) bytes += fs.statSync(path.join(site, name)).size;
  console.log(`page: ${bytes} bytes in all, the programs included`);
  console.log(`page: ${checks} checks passed in Chromium; screenshot ${path.join(out, 'page.png')}`);
}

main().catch((error) => {
  console.error('page: ' + (error.stack || error));
  process.exitCode = 1;
});
