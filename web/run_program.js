// Runs one program of the WebAssembly build as a process runs in a folder
// of its own: the files it is given are the folder's, and what comes back
// is its exit status, its standard output and error, the files it wrote or
// changed there, and those it wrote in /out (where the page asks for its
// products, so that no product's name can meet the input's). A module's
// main runs once, so every run is a fresh instance. The page's workers and
// the tests under node run the programs through this alone.
'use strict';

async function runProgram(create, files, args, moduleOptions) {
  const module = await create(Object.assign({
    noInitialRun: true,
    // The program's end is a status to hand back, never the page's or
    // node's end.
    quit: (status, toThrow) => {
      throw toThrow;
    },
  }, moduleOptions));
  const FS = module.FS;
  FS.mkdir('/work');
  FS.mkdir('/out');
  for (const [name, bytes] of Object.entries(files)) FS.writeFile('/work/' + name, bytes);
  FS.chdir('/work');
  // Descriptors 1 and 2 become files in memory (the lowest free numbers are
  // taken): the console's byte by byte decoding would take seconds for the
  // transcript of a large file.
  FS.close(FS.getStream(1));
  FS.close(FS.getStream(2));
  FS.open('/stdout', 'w');
  FS.open('/stderr', 'w');
  const status = module.callMain(args);
  const filesIn = (folder) => FS.readdir(folder).filter((name) => FS.isFile(FS.stat(folder + '/' + name).mode));
  const written = {};
  for (const name of filesIn('/work')) {
    const bytes = FS.readFile('/work/' + name);
    const given = files[name];
    if (given === undefined || !sameBytes(bytes, given)) written[name] = bytes;
  }
  const products = {};
  for (const name of filesIn('/out')) products['/out/' + name] = FS.readFile('/out/' + name);
  return {status, stdout: FS.readFile('/stdout'), stderr: FS.readFile('/stderr'), written, products};
}

function sameBytes(a, b) {
  if (typeof b === 'string') b = new TextEncoder().encode(b);
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) {
    if (a[i] !== b[i]) return false;
  }
  return true;
}

if (typeof module !== 'undefined') module.exports = {runProgram};
