// SPDX-License-Identifier: GPL-3.0-or-later
import { defineConfig } from 'vitest/config';
import { VitePWA } from 'vite-plugin-pwa';

// The site is a folder of static files (dist/): any static host serves it,
// under any path, since every address in it is relative.
export default defineConfig({
  base: './',
  build: { target: 'es2022', assetsInlineLimit: 0 },
  worker: { format: 'es' },
  server: { host: '127.0.0.1', strictPort: true },
  preview: { host: '127.0.0.1', strictPort: true },
  plugins: [
    VitePWA({
      registerType: 'autoUpdate',
      injectRegister: false,
      includeAssets: ['icons/tavimo.svg'],
      manifest: {
        name: 'Tavimo',
        short_name: 'Tavimo',
        description: '算24点：解题、计算器和24点练习',
        lang: 'zh-CN',
        start_url: './',
        scope: './',
        display: 'standalone',
        background_color: '#ffffff',
        theme_color: '#1f6f43',
        icons: [
          { src: 'icons/tavimo-192.png', sizes: '192x192', type: 'image/png' },
          { src: 'icons/tavimo-512.png', sizes: '512x512', type: 'image/png' },
          { src: 'icons/tavimo-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
          { src: 'icons/tavimo.svg', sizes: 'any', type: 'image/svg+xml' },
        ],
      },
      workbox: {
        // The page, its script and styles, the worker and the core's .wasm:
        // everything a visit needs, kept for the next one without network.
        globPatterns: ['**/*.{html,js,css,wasm,svg,png,webmanifest}'],
        maximumFileSizeToCacheInBytes: 8 * 1024 * 1024,
        navigateFallback: 'index.html',
      },
    }),
  ],
  test: { environment: 'node', include: ['tests/**/*.test.ts'] },
});
