// SPDX-License-Identifier: GPL-3.0-or-later
import { defineConfig } from 'vitest/config';
import { VitePWA } from 'vite-plugin-pwa';
import { readFileSync } from 'node:fs';

// The program's texts, exported from texts.h by scripts/build.sh.
const texts = JSON.parse(readFileSync(new URL('./src/generated/texts.json', import.meta.url), 'utf8'));

// The site is a folder of static files (dist/): any static host serves it,
// under any path, since every address in it is relative.
export default defineConfig({
  base: './',
  build: { target: 'es2022', assetsInlineLimit: 0 },
  worker: { format: 'es' },
  server: { host: '127.0.0.1', strictPort: true },
  preview: { host: '127.0.0.1', strictPort: true },
  plugins: [
    {
      name: 'tavimo-texts',
      transformIndexHtml: (html: string) =>
        html.replaceAll('%TAVIMO_DESCRIPTION%', texts.kWebDescription).replaceAll('%TAVIMO_TITLE%', texts.kApplicationTitle),
    },
    VitePWA({
      // A new version waits for the player (the page's prompt), so that it
      // never reloads the page in the middle of a hand.
      registerType: 'prompt',
      injectRegister: false,
      includeAssets: ['icons/tavimo.svg'],
      // The manifest's icons are precached by workbox's patterns below, but
      // the maskable ones, which only an install fetches.
      includeManifestIcons: false,
      manifest: {
        name: texts.kApplicationTitle,
        short_name: texts.kApplicationTitle,
        description: texts.kWebDescription,
        lang: 'zh-CN',
        // The app's identity: the site's address when it is served at the
        // root of its host, as browsers took it before an id was given.
        id: './',
        start_url: './',
        scope: './',
        display: 'standalone',
        background_color: '#ffffff',
        theme_color: '#1f6f43',
        icons: [
          { src: 'icons/tavimo-192.png', sizes: '192x192', type: 'image/png' },
          { src: 'icons/tavimo-512.png', sizes: '512x512', type: 'image/png' },
          { src: 'icons/tavimo-maskable-192.png', sizes: '192x192', type: 'image/png', purpose: 'maskable' },
          { src: 'icons/tavimo-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
          { src: 'icons/tavimo.svg', sizes: 'any', type: 'image/svg+xml' },
        ],
        // A long press on the installed app's icon: the game, and the day's hand.
        shortcuts: [
          { name: texts.kPracticeCaption, url: './#practice', icons: [{ src: 'icons/tavimo-192.png', sizes: '192x192' }] },
          {
            name: texts.kPracticeDaily.replace(/\s*F\d+$/, ''),
            url: './#daily',
            icons: [{ src: 'icons/tavimo-192.png', sizes: '192x192' }],
          },
        ],
        screenshots: [
          {
            src: 'screenshots/screenshot-narrow.png',
            sizes: '390x844',
            type: 'image/png',
            form_factor: 'narrow',
            label: texts.kWebScreenshotNarrow,
          },
          {
            src: 'screenshots/screenshot-wide.png',
            sizes: '1280x800',
            type: 'image/png',
            form_factor: 'wide',
            label: texts.kWebScreenshotWide,
          },
        ],
      },
      workbox: {
        // The page, its script and styles, the worker and the core's .wasm:
        // everything a visit needs, kept for the next one without network.
        globPatterns: ['**/*.{html,js,css,wasm,svg,png,webmanifest}'],
        // Only an install sheet fetches these, online: no visit downloads them.
        globIgnores: ['screenshots/**', 'icons/tavimo-maskable-*'],
        maximumFileSizeToCacheInBytes: 8 * 1024 * 1024,
        navigateFallback: 'index.html',
      },
    }),
  ],
  test: { environment: 'node', include: ['tests/**/*.test.ts'] },
});
