#!/usr/bin/env bash
# The page in a real browser (check_page.js), where what it needs is here:
# the site the web workflow built, Debian's Chromium, and playwright-core
# from npm in build/npm (npm install --prefix build/npm playwright-core).
#
#   check_page.sh SOURCE_DIR NATIVE_BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/../skip_or_require.sh"
source_dir=$1 native=$2
site=$native/web/site
if [[ ! -f $site/eb-com.wasm ]]; then
  skip_or_require "emscripten not found when the build was configured: the page is not built, so not tried (Debian: apt-get install emscripten, then configure again)"
fi
if [[ ! -x /usr/bin/chromium ]]; then
  skip_or_require "chromium not found: the page is not tried in a browser (Debian: apt-get install chromium)"
fi
export NODE_PATH=$source_dir/build/npm/node_modules${NODE_PATH:+:$NODE_PATH}
if ! node -e "require.resolve('playwright-core')" 2> /dev/null; then
  skip_or_require "playwright-core not found: the page is not tried in a browser (npm install --prefix build/npm playwright-core)"
fi
node "$source_dir/tests/web/check_page.js" "$site" "$native/eb-com" "$native/eb-com-q" "$source_dir/examples" \
  "$native/web-page"
