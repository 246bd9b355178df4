// The page's wiring: a file in (dropped, chosen or pasted), eb-com-q run on
// it with the options of the controls, as on the command line, then what it
// writes: the table for the q in the field (its --table, byte for byte),
// its answer in its own words, and the panels of the points it read, its
// scan, the motion of the centre of mass and its periodogram; eb-com's
// transcript and warnings beside. The page reads no observation itself;
// the programs run in workers (programs.js), each answer only where it is
// still the latest (request_state.js), the panels drawn from the programs'
// tables (panels.js).
'use strict';

const ebComInput = 'ZYKWo_HJX12_RV12.txt';
const tableName = 'RV_HJX12_COM-EB_itter00.dat';
// The transcript's first and last lines shown; the whole is a download.
const shownTranscriptLines = 200;
const $ = (id) => document.getElementById(id);
const said = (text) => text.replace(/^eb-com(-q)?: /gm, '').trim();

const programs = new Programs();
const requests = new Requests();
let buildRatio = '';
// The file and options of the latest reading, what eb-com-q answered, and
// the table offered.
let reading = null;
// The file last given, for the options to read again.
let given = null;
const urls = {};

async function start() {
  $('download').download = tableName;
  try {
    const version = await programs.run('fit', 'eb-com', {}, ['--version'], {stdout: 'text'});
    const banner = version.stdout.trim();
    buildRatio = /= ([0-9.eE+-]+)\)$/.exec(banner)?.[1] ?? '';
    $('build').textContent = 'This page runs ' + banner + ' and eb-com-q for any other mass ratio.';
    $('ratio').value = buildRatio;
    for (const id of ['file', 'convert', 'ratio']) $(id).disabled = false;
  } catch (error) {
    $('build').textContent = 'The programs could not be loaded: ' + error.message;
  }
}

function offer(id, bytes) {
  if (urls[id]) URL.revokeObjectURL(urls[id]);
  delete urls[id];
  if (!bytes) {
    $(id).removeAttribute('href');
    $(id).setAttribute('aria-disabled', 'true');
    return;
  }
  urls[id] = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
  $(id).href = urls[id];
  $(id).removeAttribute('aria-disabled');
}

// The options of the controls, as eb-com-q takes them.
function optionArguments() {
  const options = [];
  const columns = $('columns').value.trim(), exclude = $('exclude').value.trim();
  if (columns) options.push('--columns=' + columns);
  if (exclude) options.push('--exclude=' + exclude);
  if ($('clip').checked) options.push('--clip');
  if ($('unswap').checked) options.push('--unswap');
  return options;
}

// The user's file under its own name, so that eb-com-q's answer and
// messages name it; a name the folder cannot hold is made one it can.
function fileNames(name) {
  const base = name.replace(/[/\0]/g, '_');
  const file = base === '' || base === '.' || base === '..' ? 'observations.txt' : base;
  return {file, argument: file.startsWith('-') ? './' + file : file};
}

// Everything the reading before showed: nothing of it may stand beside the
// next.
function clearResult() {
  $('result').hidden = true;
  offer('download');
  offer('transcript-download');
  $('use-fitted').disabled = true;
  for (const id of ['table-note', 'ratio-said', 'fit-summary', 'fit-answer', 'fit-warnings', 'transcript', 'warnings',
                    'panels-note', 'columns-read']) {
    $(id).textContent = '';
  }
  for (const slot of $('panels').children) slot.replaceChildren();
  delete $('fit').dataset.answered;
}

// The transcript's first and last lines, decoded alone: a hundred thousand
// lines need not become text to be offered whole as a download.
function showTranscript(bytes) {
  const text = (part) => new TextDecoder().decode(part);
  let head = 0, tail = bytes.length, hidden = 0;
  for (let lines = 0; lines < shownTranscriptLines && head < bytes.length; ++head) lines += bytes[head] === 10;
  for (let lines = 0; lines <= shownTranscriptLines && tail > head; --tail) lines += bytes[tail - 1] === 10;
  for (let i = head; i < tail; ++i) hidden += bytes[i] === 10;
  $('transcript').textContent = hidden === 0 ? text(bytes)
      : text(bytes.subarray(0, head)) + '… ' + hidden + ' lines not shown: download the whole transcript …' +
        text(bytes.subarray(tail));
  offer('transcript-download', bytes);
}

// A panel made in a task of its own, so that no two hold the page's thread
// together; resolves once its canvases are painted.
async function show(slot, make) {
  await nextTurn();
  const drawn = make();
  $('slot-' + slot).replaceChildren(drawn.svg);
  return drawn.painted;
}

// A run that a newer request made stale ends quietly; any other failure is
// said.
function failed(error, name) {
  if (error instanceof StaleRun) return;
  $('status').textContent = (name ? name + ': ' : '') + error.message;
}

// A new reading of a file: eb-com-q's fit and points (with the table at
// once where the field holds the build's q), its answer with the motion of
// the centre of mass beside it, then eb-com's transcript and the scan.
// started: when the user gave the file, for the time the status reports.
async function read(bytes, name, started = performance.now()) {
  programs.endAll();
  const token = requests.newReading();
  reading = null;
  given = {bytes, name};
  clearResult();
  $('status').textContent = 'Reading ' + name + '…';
  const {file, argument} = fileNames(name);
  const files = {[file]: bytes};
  const options = optionArguments();
  const ratio = $('ratio').value.trim();
  const atOnce = ratio === buildRatio;
  const fitting = programs.run('fit', 'eb-com-q', files,
      ['--format=tsv', '--motion=none', ...options, '--points=/out/points.tsv',
       ...(atOnce ? ['--table=/out/table.dat', '--q=' + ratio] : []), argument],
      {stdout: 'rows', '/out/points.tsv': 'columns', '/out/table.dat': 'bytes'});
  const answering = programs.run('motion', 'eb-com-q', files,
      [...options, '--points=/out/motion.tsv', '--periodogram=/out/periodogram.tsv', argument],
      {stdout: 'text', '/out/motion.tsv': 'columns', '/out/periodogram.tsv': 'periodogram'});
  answering.catch(() => {});
  const fitted = await fitting;
  if (!requests.isLatestReading(token)) return;
  if (fitted.status === 2) {
    // An option eb-com-q refuses, in its words.
    $('status').textContent = name + ': ' + said(fitted.stderr);
    return;
  }
  const fit = fitted.stdout[0] ?? {};
  reading = {token, bytes, name, files, argument, options, fit: fit.problem === '' ? fit : null,
             row: fit, points: fitted.products['/out/points.tsv'], scan: null};
  showFit(fitted);
  // The field may have changed while eb-com-q read.
  const typed = $('ratio').value.trim();
  if (atOnce && typed === ratio) {
    showTable(ratio, fitted);
  } else {
    changeRatio(typed).catch((error) => failed(error, name));
  }
  $('result').hidden = false;
  await drawReading(typed);
  // The status once the page has painted what it shows.
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
  if (!requests.isLatestReading(token)) return;
  const milliseconds = Math.round(performance.now() - started);
  $('result').dataset.milliseconds = milliseconds;
  $('status').textContent = name + ': ' + (reading.fit ? `q = ${fit.q_as_shown} from ${fit.n} points`
                                                        : 'no mass ratio: ' + (fit.problem || said(fitted.stderr))) +
                            ' (' + milliseconds + ' ms).';
  answering.then((answered) => requests.isLatestReading(token) && showAnswer(answered),
                 (error) => requests.isLatestReading(token) && failed(error, name));
  const transcribed = await programs.run('fit', 'eb-com', {[ebComInput]: bytes}, [], {stdout: 'bytes'});
  if (!requests.isLatestReading(token)) return;
  showTranscript(transcribed.stdout);
  $('warnings').textContent = said(transcribed.stderr) || 'None: every line was read whole.';
  if (!reading.fit) return;
  const scanned = await programs.run('fit', 'eb-com-q', files,
      ['--format=tsv', '--motion=none', ...options, '--scan-table=/out/scan.tsv', argument],
      {stdout: 'rows', '/out/scan.tsv': 'columns'});
  if (!requests.isLatestReading(token) || !scanned.products['/out/scan.tsv']) return;
  reading.scan = scanned.products['/out/scan.tsv'];
  await show('scan', () => scanPanel(reading.scan, reading.fit));
}

// What eb-com-q's script answer says at once: q and gamma as it prints
// them, the points, the columns it read.
function showFit(fitted) {
  const row = reading.row;
  $('columns-read').textContent = row.columns ? 'read as ' + row.columns : '';
  $('use-fitted').disabled = !(reading.fit && reading.fit.q_for_table);
  $('fit-summary').textContent = reading.fit
      ? `q = M2/M1 = ${row.q_as_shown}, γ = ${row.gamma_as_shown} km/s, from ${row.n} points (its whole answer follows)`
      : `No mass ratio could be fitted: ${row.problem || said(fitted.stderr)}`;
  $('fit-warnings').textContent = said(fitted.stderr);
}

// eb-com-q's answer in its own words, with the motion of the centre of
// mass; the motion's panels from its points and periodogram.
async function showAnswer(answered) {
  $('fit-answer').textContent = answered.stdout;
  $('fit-warnings').textContent = said(answered.stderr);
  $('fit').dataset.answered = 'yes';
  const motion = answered.products['/out/motion.tsv'];
  const periodogram = answered.products['/out/periodogram.tsv'];
  const drawing = [];
  if (reading.fit && motion && motion.n > 0 && !Number.isNaN(motion.columns.vcm_motion[0])) {
    drawing.push(show('motion', () => motionPanel(motion)));
  }
  if (periodogram) drawing.push(show('periodogram', () => periodogramPanel(periodogram)));
  await Promise.all(drawing);
}

// The table offered for a ratio: eb-com-q's --table for it, named truly.
function showTable(ratio, run) {
  const table = run.products['/out/table.dat'];
  const row = run.stdout[0] ?? {};
  offer('download', table);
  if (!table) {
    $('table-note').textContent = 'No table for q = ' + ratio + ': ' + said(run.stderr);
    return;
  }
  const why = row.eb_com_reads_otherwise;
  $('table-note').textContent = `for q = ${ratio} (${table.length} bytes): ` + (why === ''
      ? 'eb-com\'s own table, the bytes eb-com built for that q writes' + (ratio === buildRatio ? ', this page\'s eb-com' : '')
      : `eb-com-q's table of the ${row.n || 'no'} points it read, eb-com's rows (eb-com would read the file otherwise: ` +
        `${why})`);
}

// The panels of the reading: the velocities, vcm and v1 against v2 at the
// ratio in the field, where it is one.
async function drawReading(ratio) {
  const points = reading.points;
  if (!points || points.n === 0) {
    $('panels-note').textContent = 'No line holds an abscissa and both velocities as eb-com-q reads them, so there is ' +
                                   'nothing to draw: its messages say why.';
    return;
  }
  await Promise.all([show('velocities', () => velocitiesPanel(points)), drawRatio(ratio, points)]);
}

function drawRatio(ratio, points) {
  const q = Number(ratio);
  const shownAt = Number.isFinite(q) && q > 0 ? ratio : buildRatio;
  const fit = reading.fit;
  return Promise.all([show('vcm', () => vcmPanel(points, shownAt)),
                      show('wilson', () => wilsonPanel(points, Number(shownAt), fit))]);
}

// A ratio typed (or the fitted one): eb-com-q's table for it and its points'
// vcm at it; a text --q refuses is refused with its reason.
async function changeRatio(ratio) {
  if (!reading) return;
  const token = requests.newRatio();
  programs.endIfBusy('ratio');
  offer('download');
  $('ratio-said').textContent = '';
  $('table-note').textContent = 'writing the table for q = ' + ratio + '…';
  const made = await programs.run('ratio', 'eb-com-q', reading.files,
      ['--format=tsv', '--motion=none', ...reading.options, '--table=/out/table.dat', '--q=' + ratio,
       '--points=/out/points.tsv', reading.argument],
      {stdout: 'rows', '/out/table.dat': 'bytes', '/out/points.tsv': 'columns'});
  if (!requests.isLatestRatio(token)) return;
  if (made.status === 2) {
    $('ratio-said').textContent = said(made.stderr);
    $('table-note').textContent = 'No table: the mass ratio is refused.';
    return;
  }
  showTable(ratio, made);
  $('status').textContent = reading.name + ': the table for q = ' + ratio + '.';
  const points = made.products['/out/points.tsv'];
  if (points && points.n > 0) await drawRatio(ratio, points);
}

function readFile(file) {
  const started = performance.now();
  file.arrayBuffer().then((buffer) => read(new Uint8Array(buffer), file.name, started))
      .catch((error) => failed(error, file.name));
}

function readAgain() {
  if (!given) return;
  const {bytes, name} = given;
  read(bytes, name).catch((error) => failed(error, name));
}

$('file').addEventListener('change', () => {
  if ($('file').files.length) readFile($('file').files[0]);
});
$('convert').addEventListener('click', () => {
  read(new TextEncoder().encode($('pasted').value), 'pasted.txt').catch((error) => failed(error));
});
// A q or an option typed takes effect once confirmed: Enter, or leaving the
// field.
$('ratio').addEventListener('change', () => {
  changeRatio($('ratio').value.trim()).catch((error) => failed(error, reading?.name));
});
for (const id of ['columns', 'exclude', 'clip', 'unswap']) $(id).addEventListener('change', readAgain);
$('use-fitted').addEventListener('click', () => {
  if (!reading?.fit?.q_for_table) return;
  $('ratio').value = reading.fit.q_for_table;
  $('ratio').dispatchEvent(new Event('change'));
});
const drop = $('drop');
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  if (event.dataTransfer.files.length) readFile(event.dataTransfer.files[0]);
});
start();
